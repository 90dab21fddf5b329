// The workbench: veldor [--reset-settings] [--screenshot FILE] [--run]
//                       [--watch NAMES] [--decoded] [--cursor ITERATION]
//                       [FILE...]
//
// The words of FILE are joined with single blanks into one name, so that a
// path with blanks given without quotes still names its file.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "workbench/main_window.h"
#include "workbench/waveform_panel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Veldor");
  QCoreApplication::setApplicationName("Veldor workbench");

  QCommandLineParser parser;
  parser.setApplicationDescription("The Veldor workbench");
  parser.addHelpOption();
  const QCommandLineOption reset_settings(
      "reset-settings", "Start at the default size and place, and keep it.");
  // Grabs the shown window into a PNG file and ends: a look at the layout
  // without a screen.
  QCommandLineOption screenshot("screenshot", "", "FILE");
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  // Compiles and executes the loaded program at once, for the same look.
  QCommandLineOption run("run", "");
  run.setFlags(QCommandLineOption::HiddenFromHelp);
  // Watches the comma-separated neurons in the waveform before the run.
  QCommandLineOption watch("watch", "", "NAMES");
  watch.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(watch);
  // The waveform decoded, and its cursor kept at an iteration.
  QCommandLineOption decoded("decoded", "");
  decoded.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(decoded);
  QCommandLineOption cursor("cursor", "", "ITERATION");
  cursor.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(cursor);
  parser.addOption(reset_settings);
  parser.addOption(screenshot);
  parser.addOption(run);
  parser.addPositionalArgument("file", "The program or equation file to load.");
  parser.process(app);

  veldor::MainWindow window(parser.isSet(reset_settings)
                                ? veldor::WindowStart::kDefaults
                                : veldor::WindowStart::kRememberedPlace);
  window.show();
  const QString name = parser.positionalArguments().join(' ');
  if (!name.isEmpty()) window.LoadStartFile(name);
  if (parser.isSet(run)) {
    window.compile_action()->trigger();
    for (const QString& name : parser.value(watch).split(',', Qt::SkipEmptyParts))
      window.watchNeuron(name.trimmed());
    window.execute_action()->trigger();
  }
  if (parser.isSet(decoded)) window.waveform_panel()->setDecoded(true);
  if (parser.isSet(cursor)) window.waveform_panel()->pinCursor(parser.value(cursor).toInt());

  if (parser.isSet(screenshot)) {
    const QString target = parser.value(screenshot);
    QTimer::singleShot(300, &window, [&window, target] {
      window.grab().save(target);
      QApplication::exit(0);
    });
  }
  return app.exec();
}
