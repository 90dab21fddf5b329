// The workbench: veldor [--reset-settings] [--screenshot FILE] [--run]
//                       [--watch NAMES] [--show-help] [--decoded]
//                       [--cursor ITERATION] [--breakpoints LINES] [--editor]
//                       [--show-why | --show-profile] [FILE...]
//
// The words of FILE are joined with single blanks into one name, so that a
// path with blanks given without quotes still names its file.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>

#include "workbench/code_editor.h"
#include "workbench/help_window.h"
#include "workbench/main_window.h"
#include "workbench/profile_dialog.h"
#include "workbench/waveform_panel.h"
#include "workbench/why_waiting_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Veldor");
  QCoreApplication::setApplicationName("Veldor workbench");
  // The installed desktop entry (veldor.desktop): its name and icon stand
  // for the running windows in the desktop's task bar.
  QGuiApplication::setDesktopFileName("veldor");

  QCommandLineParser parser;
  parser.setApplicationDescription("The Veldor workbench");
  parser.addHelpOption();
  const QCommandLineOption reset_settings(
      "reset-settings", "Start at the default size and place, and keep it.");
  parser.addOption(reset_settings);
  // The options below are for looking at the workbench without a screen
  // (and for its tests); --help does not list them.
  const auto hidden = [&parser](const QString& name, const QString& value_name = {}) {
    QCommandLineOption option(name, "", value_name);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
    return option;
  };
  // Grabs the shown window into a PNG file and ends: a look at the layout.
  const QCommandLineOption screenshot = hidden("screenshot", "FILE");
  // Compiles and executes the loaded program at once, for the same look.
  const QCommandLineOption run = hidden("run");
  // Watches the comma-separated neurons in the waveform before the run.
  const QCommandLineOption watch = hidden("watch", "NAMES");
  // Opens the help as F1 does; --screenshot then grabs the help window, and
  // a page that is not installed ends the workbench with status 1.
  const QCommandLineOption show_help = hidden("show-help");
  // The waveform decoded, and its cursor kept at an iteration.
  const QCommandLineOption decoded = hidden("decoded");
  const QCommandLineOption cursor = hidden("cursor", "ITERATION");
  // Breakpoints on the comma-separated program lines before the run, the
  // Editor tab shown, and the Why or Profile dialog opened once the run has
  // stopped; --screenshot then grabs the dialog.
  const QCommandLineOption breakpoints = hidden("breakpoints", "LINES");
  const QCommandLineOption editor = hidden("editor");
  const QCommandLineOption show_why = hidden("show-why");
  const QCommandLineOption show_profile = hidden("show-profile");
  parser.addPositionalArgument("file", "The program or equation file to load.");
  parser.process(app);

  veldor::MainWindow window(parser.isSet(reset_settings)
                                ? veldor::WindowStart::kDefaults
                                : veldor::WindowStart::kRememberedPlace);
  window.show();
  const QString name = parser.positionalArguments().join(' ');
  if (!name.isEmpty()) window.LoadStartFile(name);
  for (const QString& line : parser.value(breakpoints).split(',', Qt::SkipEmptyParts))
    window.code_editor()->setBreakpoint(line.trimmed().toInt(), true);
  if (parser.isSet(editor)) window.tabs()->setCurrentIndex(0);
  if (parser.isSet(run)) {
    window.compile_action()->trigger();
    for (const QString& name : parser.value(watch).split(',', Qt::SkipEmptyParts))
      window.watchNeuron(name.trimmed());
    window.execute_action()->trigger();
  }
  if (parser.isSet(decoded)) window.waveform_panel()->setDecoded(true);
  if (parser.isSet(cursor)) window.waveform_panel()->pinCursor(parser.value(cursor).toInt());

  QWidget* shown = &window;
  bool help_missing = false;
  if (parser.isSet(show_help)) {
    window.help_file_action()->trigger();
    shown = window.help_window();
    help_missing = window.help_window()->browser()->source().isEmpty();
    if (help_missing) {
      std::fprintf(stderr, "veldor: the help page is not installed in %s\n",
                   qPrintable(veldor::HelpWindow::HelpFolder()));
    }
  }

  if (parser.isSet(show_why)) {
    window.why_waiting_action()->trigger();
    shown = window.why_waiting_dialog();
  } else if (parser.isSet(show_profile)) {
    window.profile_action()->trigger();
    shown = window.profile_dialog();
  }
  // A run still going when the dialog opened is shown as it stopped.
  QObject::connect(&window, &veldor::MainWindow::runEnded, &window, [&] {
    if (parser.isSet(show_why)) window.why_waiting_action()->trigger();
    if (parser.isSet(show_profile)) window.profile_action()->trigger();
  });

  if (parser.isSet(screenshot)) {
    const QString target = parser.value(screenshot);
    QTimer::singleShot(500, shown, [shown, target, help_missing] {
      const bool saved = shown->grab().save(target);
      if (!saved) std::fprintf(stderr, "veldor: cannot write %s\n", qPrintable(target));
      QApplication::exit(saved && !help_missing ? 0 : 1);
    });
  } else if (help_missing) {
    return 1;
  }
  return app.exec();
}
