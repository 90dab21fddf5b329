// What watching neurons in the waveform costs a run of the workbench: the
// same sliced Execute of a program of about 10^4 neurons, timed with no
// neuron watched and with eight, each way several times, the best taken.
//
//   waveform_bench [ITERATIONS]
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "workbench/executor_controls.h"
#include "workbench/main_window.h"
#include "workbench/waveform_panel.h"

namespace {

// A PAR of SEQ bodies, each a long run of assignments that count up, so
// the net keeps changing and no quiet stretch is skipped.
QString Program(int bodies) {
  QStringList names;
  for (int b = 0; b < bodies; ++b) names << QString("x%1").arg(b);
  // Lines are read to 255 characters: one declaration per line.
  QStringList lines = {"VELDOR wide(0,0) IS", "VAR"};
  for (const QString& name : names) lines << "  " + name + " : INTEGER;";
  lines << "PAR";
  for (int b = 0; b < bodies; ++b) {
    lines << "  SEQ"
          << QString("    x%1 := 0;").arg(b)
          << QString("    WHILE x%1 < 1000000 DO").arg(b) << "      SEQ"
          << QString("        x%1 := SUCC(x%1);").arg(b) << "      ENDSEQ;" << "  ENDSEQ;";
  }
  lines << "ENDPAR;" << "ENDDEF.";
  return lines.join('\n');
}

double TimedRun(veldor::MainWindow& window, int iterations) {
  window.compile_action()->trigger();
  window.executor_controls()->max_iteration_edit()->setValue(iterations);
  QSignalSpy ended(&window, &veldor::MainWindow::runEnded);
  QElapsedTimer clock;
  clock.start();
  window.execute_action()->trigger();
  if (window.running()) ended.wait(600000);
  return clock.elapsed() / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
  veldor::MainWindow window(veldor::WindowStart::kDefaults);
  window.prompts().inform = [](const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  };
  window.show();
  window.program_editor()->setPlainText(Program(235));
  window.compile_action()->trigger();
  const veldor::Net& net = window.session().net();
  std::printf("%d neurons, %d iterations per run\n", net.neuron_count(), iterations);

  std::vector<double> plain, watched;
  for (int round = 0; round < 3; ++round) {
    for (const QString& name : window.waveform_panel()->watchedNames())
      window.waveform_panel()->unwatch(name);
    plain.push_back(TimedRun(window, iterations));
    for (int i = 0; i < 8; ++i)
      window.watchNeuron(QString::fromStdString(net.NeuronAt(1 + i * net.neuron_count() / 8).name));
    watched.push_back(TimedRun(window, iterations));
  }
  const double best_plain = *std::min_element(plain.begin(), plain.end());
  const double best_watched = *std::min_element(watched.begin(), watched.end());
  std::printf("no neuron watched: %.3f s\n8 neurons watched: %.3f s (%+.1f%%)\n", best_plain,
              best_watched, 100.0 * (best_watched - best_plain) / best_plain);
  return 0;
}
