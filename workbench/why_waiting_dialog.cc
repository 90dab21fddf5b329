#include "workbench/why_waiting_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "session/statement_tracker.h"
#include "workbench/fixed_font.h"

namespace veldor {

namespace {

constexpr int kLineRole = Qt::UserRole;

}  // namespace

WhyWaitingDialog::WhyWaitingDialog(QWidget* parent)
    : QDialog(parent), summary_(new QLabel(this)), list_(new QListWidget(this)) {
  setObjectName("WhyWaitingDialog");
  setWindowTitle(tr("Why is it waiting?"));
  summary_->setObjectName("WhySummary");
  summary_->setWordWrap(true);
  list_->setObjectName("WhyList");
  list_->setFont(FixedFont());
  list_->setStatusTip(tr("Double-click a statement to see its line in the Editor"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemDoubleClicked, this, &WhyWaitingDialog::chooseRow);
  resize(560, 320);
}

void WhyWaitingDialog::showRunOf(const Session& session) {
  list_->clear();
  const StatementTracker* tracker = session.statement_tracker();
  if (!session.compiled()) {
    summary_->setText(tr("Compile it first"));
  } else if (tracker == nullptr || session.iteration() == 0) {
    summary_->setText(tr("No run has started: Step, Execute or Step Statement first."));
  } else {
    const std::vector<RunningStatement> running = tracker->Running();
    for (const RunningStatement& statement : running) {
      auto* item = new QListWidgetItem(QString::fromStdString(tracker->DescribeRunning(statement)));
      item->setData(kLineRole, tracker->statements()[statement.statement].line);
      list_->addItem(item);
    }
    summary_->setText(running.empty()
                          ? tr("At Iter: %1 no statement is running.").arg(session.iteration())
                          : tr("At Iter: %1, %2 statement(s) running, innermost first:")
                                .arg(session.iteration())
                                .arg(running.size()));
  }
  show();
  raise();
}

void WhyWaitingDialog::chooseRow(QListWidgetItem* item) {
  const int line = item->data(kLineRole).toInt();
  if (line > 0) emit lineChosen(line);
}

}  // namespace veldor
