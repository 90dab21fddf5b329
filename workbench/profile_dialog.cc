#include "workbench/profile_dialog.h"

#include <QStringList>

#include "session/session.h"
#include "session/statement_profile.h"
#include "session/statement_tracker.h"

namespace veldor {

ProfileDialog::ProfileDialog(QWidget* parent)
    : TableDialog(tr("Profile of Each Line"), "ProfileDialog", "ProfileTable", parent) {}

void ProfileDialog::showProfileOf(const Session& session) {
  QStringList lines;
  const StatementTracker* tracker = session.statement_tracker();
  if (!session.compiled()) {
    lines << tr("Compile it first");
  } else if (tracker == nullptr || session.iteration() == 0) {
    lines << tr("No run has started: Step, Execute or Step Statement first.");
  } else {
    for (const std::string& row : ProfileTable(tracker->Profile())) {
      lines << QString::fromStdString(row);
    }
  }
  showLines(lines);
}

}  // namespace veldor
