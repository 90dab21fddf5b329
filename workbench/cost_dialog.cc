#include "workbench/cost_dialog.h"

#include <QStringList>

#include "session/cost_report.h"
#include "session/session.h"

namespace veldor {

CostDialog::CostDialog(QWidget* parent)
    : TableDialog(tr("Cost of Each Line"), "CostDialog", "CostTable", parent) {}

void CostDialog::showCostsOf(const Session& session) {
  QStringList lines;
  if (session.compiled()) {
    for (const std::string& line : CostTable(CountCosts(session.net()))) {
      lines << QString::fromStdString(line);
    }
  } else {
    lines << tr("Compile it first");
  }
  showLines(lines);
}

}  // namespace veldor
