#include "workbench/about_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "workbench/help_window.h"

namespace veldor {
namespace {

// The blank entries give the memo its spacing: the last one sets the index apart from the
// separator that CommentLines() adds next.
const char* const kIndex[] = {
    "", "Index", "", " * Short Description", " * Version History", " * Known Bugs", "",
};

// The lines are broken by hand because the memo does not wrap. A line longer than the 48-dash
// separator could need sideways scrolling.
const char* const kDescription[] = {
    "Short Description",
    "",
    "Veldor is a neural compiler: it translates a",
    "program written in Veldor, a high-level",
    "parallel language, into a net of Sigma",
    "neurons, and runs that net iteration by",
    "iteration while you watch its neurons.",
    "The next major version is to add the",
    "definition of learning.",
    "Questions, ideas and bug reports are welcome:",
    "reach the Veldor team through the help page",
    "linked above.",
    "",
};

// Newest first. Each version line starts with one space, the number and another space, and the
// test finds versions by that prefix. The version shown in the panel is a separate string in
// createPanel(), so a release changes both.
const char* const kHistory[] = {
    "Version History and near Future",
    "",
    " 2.0  (not yet made)",
    "      - learning functions",
    " 1.41 (June 2003)",
    "      - the \"^\" operator for block control",
    "      - corrections to ABORT and RETRY",
    " 1.4  (February 2003)",
    "      - input data from the environment",
    "      - choice of the decimal point in",
    "        equations",
    "      - extra activation functions in ASM",
    "        blocks",
    " 1.3  (October 2002)",
    "      - the help file",
    "      - option to remove unused neurons",
    " 1.2  (May 2002)",
    "      - arrays and alarms",
    "      - assembler lines (ASM blocks)",
    "      - the expression parser of the Notebook",
    " 1.1  (January 2002)",
    "      - exceptions, functions and guards",
    " 1.0  (August 2001)",
    "      - the basic processes",
    "",
};

const char* const kKnownBugs[] = {
    "Known Bugs",
    "",
    " 1. An assignment that directly follows a",
    "    local declaration can be refused.",
    "    Workaround: write a separator between",
    "    the declaration and the assignment.",
    " 2. After an error reported for line 0 the",
    "    next compile can fail as well.",
    "    Workaround: Reset (Ctrl+F2), then",
    "    compile again.",
    "",
};

const char* const kUnknownBugs[] = {
    "Unknown Bugs",
    "",
    "None so far: every neuron we questioned",
    "answered only 0 or 1, and mostly 0.",
    "",
};

// Taking the array by reference lets the compiler deduce N, so a table can gain or lose lines
// without a count to update.
template <std::size_t N>
void Append(QStringList& lines, const char* const (&section)[N]) {
  for (const char* line : section) lines << QString::fromUtf8(line);
}

}  // namespace

// A separator goes before each section but not after the last, so the line after a separator is
// always a section title. The last table ends in a blank entry, which becomes the memo's empty
// last line.
QStringList AboutBox::CommentLines() {
  const QString separator(48, '-');
  QStringList lines;
  Append(lines, kIndex);
  lines << separator;
  Append(lines, kDescription);
  lines << separator;
  Append(lines, kHistory);
  lines << separator;
  Append(lines, kKnownBugs);
  lines << separator;
  Append(lines, kUnknownBugs);
  return lines;
}

QUrl AboutBox::WebPage() {
  return QUrl::fromLocalFile(QDir(HelpWindow::HelpFolder()).filePath("panelsmenupage.html"));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Veldor");
  auto* ok = new QPushButton("OK");
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  // Closing only hides the dialog, as it does not set delete-on-close; whoever created it still
  // owns it.
  connect(ok, &QPushButton::clicked, this, &AboutBox::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  // The stretch of 1 gives the panel all the height the button does not need.
  layout->addWidget(createPanel(), 1);
  layout->addWidget(ok, 0, Qt::AlignHCenter);

  // The size must be set before the move, which uses rect() to find the window's middle. On a
  // 1920x1040 area at (0, 0) the centres are (959, 519) and (184, 113), so the window goes to
  // (775, 406).
  setFixedSize(369, 227);
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Returns the panel without a parent; the constructor's layout adopts it, and the panel's own
// layout adopts the labels and the memo.
QWidget* AboutBox::createPanel() {
  auto* panel = new QFrame;
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  auto* icon = new QLabel;
  icon->setObjectName("ProgramIcon");
  icon->setFixedSize(65, 65);
  icon->setScaledContents(true);
  QIcon program_icon = QApplication::windowIcon();
  // An application without a window icon gets the style's computer icon, so the label is not left
  // blank.
  if (program_icon.isNull()) program_icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  icon->setPixmap(program_icon.pixmap(65, 65));

  auto* product = new QLabel("Veldor Neural Compiler");
  product->setObjectName("ProductName");
  product->setAlignment(Qt::AlignCenter);
  QFont bigger = product->font();
  bigger.setBold(true);
  bigger.setPointSizeF(bigger.pointSizeF() * 1.2);
  product->setFont(bigger);
  auto* version = new QLabel("Version 1.41");
  version->setObjectName("Version");
  auto* notice = new QLabel("Made by the Veldor team");
  notice->setObjectName("MakerNotice");
  // The href only makes the text a link. QLabel emits linkActivated("page"), and startWebBrowser()
  // takes no argument, so the target comes from WebPage() alone.
  auto* www = new QLabel("<a href=\"page\" style=\"color: blue; font-weight: bold\">help/panelsmenupage.html</a>");
  www->setObjectName("wwwLabel");
  www->setAlignment(Qt::AlignCenter);
  www->setCursor(Qt::PointingHandCursor);
  www->setToolTip(WebPage().toLocalFile());
  connect(www, &QLabel::linkActivated, this, &AboutBox::startWebBrowser);

  comment_memo_ = new QPlainTextEdit;
  comment_memo_->setObjectName("CommentMemo");
  comment_memo_->setReadOnly(true);
  // Small enough for the longest line, a separator, to fit the fixed width.
  QFont courier("Courier New");
  // The hint asks for a typewriter-like substitute where Courier New is not installed, which keeps
  // the columns of the history aligned.
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPixelSize(11);
  comment_memo_->setFont(courier);
  comment_memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A permanent scroll bar keeps the width left for text the same whatever the number of lines.
  comment_memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  comment_memo_->setPlainText(CommentLines().join('\n'));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(product);
  texts->addWidget(version);
  texts->addWidget(notice);
  texts->addWidget(www);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(top);
  layout->addWidget(comment_memo_, 1);
  return panel;
}

void AboutBox::startWebBrowser() { QDesktopServices::openUrl(WebPage()); }

}  // namespace veldor
