#include "workbench/fixed_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace veldor {

QFont FixedFont(int pixel_size) {
  // The system's fixed font is a fontconfig alias, which on some machines
  // resolves to a family that is not fixed pitch (Noto Sans Mono). DejaVu
  // Sans Mono is installed with the workbench, so it is asked for first.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies(QStringList{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New"),
                               font.family()});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  if (pixel_size > 0) font.setPixelSize(pixel_size);
  return font;
}

}  // namespace veldor
