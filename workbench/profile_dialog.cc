#include "workbench/profile_dialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

#include "session/session.h"
#include "session/statement_profile.h"
#include "session/statement_tracker.h"
#include "workbench/fixed_font.h"

namespace veldor {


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
    for (const std::string& row : ProfileTable(tracker->Profile())) {
      lines << QString::fromStdString(row);
    }
  }
  return lines.join('\n');
}

void ProfileDialog::showProfileOf(const Session& session) {
  table_->setPlainText(TableOf(session));
  show();
  raise();
}

}  // namespace veldor
