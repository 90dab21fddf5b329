#include "workbench/cost_dialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

#include "session/cost_report.h"
#include "session/session.h"
#include "workbench/fixed_font.h"

namespace veldor {

CostDialog::CostDialog(QWidget* parent) : QDialog(parent), table_(new QPlainTextEdit(this)) {
  setObjectName("CostDialog");
  setWindowTitle(tr("Cost of Each Line"));
  table_->setObjectName("CostTable");
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setFont(FixedFont());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(640, 420);
}

void CostDialog::showCostsOf(const Session& session) {
  QStringList lines;
  if (session.compiled()) {
    for (const std::string& line : CostTable(CountCosts(session.net()))) {
      lines << QString::fromStdString(line);
    }
  } else {
    lines << tr("Compile it first");
  }
  table_->setPlainText(lines.join('\n'));
  show();
  raise();
}

}  // namespace veldor
