#include "workbench/table_dialog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "workbench/fixed_font.h"

namespace veldor {

TableDialog::TableDialog(const QString& title, const QString& dialog_name,
                         const QString& table_name, QWidget* parent)
    : QDialog(parent), table_(new QPlainTextEdit(this)) {
  setObjectName(dialog_name);
  setWindowTitle(title);
  table_->setObjectName(table_name);
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setFont(FixedFont());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(640, 420);
}

void TableDialog::showLines(const QStringList& lines) {
  table_->setPlainText(lines.join('\n'));
  show();
  raise();
}

}  // namespace veldor
