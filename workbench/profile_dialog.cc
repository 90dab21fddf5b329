#include "workbench/profile_dialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

#include "session/session.h"
#include "session/statement_tracker.h"
#include "workbench/fixed_font.h"

namespace veldor {

namespace {

// One row per line with statements.
QStringList ProfileRows(const StatementTracker& tracker) {
  QStringList rows;
  rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
              .arg("line", 6).arg("starts", 10).arg("iterations", 12)
              .arg("first", 8).arg("last end", 9).arg("updates", 12);
  for (const LineProfile& line : tracker.Profile()) {
    rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(line.line, 6).arg(line.starts, 10).arg(line.running_iterations, 12)
                .arg(line.first_start, 8).arg(line.last_end, 9).arg(line.neuron_updates, 12);
  }
  return rows;
}

}  // namespace

ProfileDialog::ProfileDialog(QWidget* parent) : QDialog(parent), table_(new QPlainTextEdit(this)) {
  setObjectName("ProfileDialog");
  setWindowTitle(tr("Profile of Each Line"));
  table_->setObjectName("ProfileTable");
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setFont(FixedFont());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(640, 420);
}

QString ProfileDialog::TableOf(const Session& session) {
  QStringList lines;
  const StatementTracker* tracker = session.statement_tracker();
  if (!session.compiled()) {
    lines << ProfileDialog::tr("Compile it first");
  } else if (tracker == nullptr || session.iteration() == 0) {
    lines << ProfileDialog::tr("No run has started: Step, Execute or Step Statement first.");
  } else {
    lines = ProfileRows(*tracker);
  }
  return lines.join('\n');
}

void ProfileDialog::showProfileOf(const Session& session) {
  table_->setPlainText(TableOf(session));
  show();
  raise();
}

}  // namespace veldor
