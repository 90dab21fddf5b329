// The workbench runs with the user's locale (QApplication sets it for the C
// library too), and a German one writes numbers with a decimal comma. The
// compiler, the listing and the run must not notice: the same program gives
// the same bytes under the C locale and under German.
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/equations.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"
#include "session/variable_values.h"

namespace {

std::string ReadExample(const char* name) {
  std::ifstream in(std::string(VELDOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything a compile and a run of |program| write: the messages, the
// listing, the variables decoded and the end iteration.
std::string Transcript(const std::string& program) {
  veldor::Session session;
  veldor::CollectingSink sink;
  std::string out = session.Compile(veldor::SplitLines(program), sink).result_text + "\n";
  for (const std::string& line : sink.reports) out += line + "\n";
  veldor::ListEquations(session.net(), session.number_format(),
                        [&](const std::string& line) { out += line + "\n"; });
  session.Execute();
  for (const std::string& line : veldor::VariableLines(session.net(), session.variables(), '.')) {
    out += line + "\n";
  }
  return out + std::to_string(session.iteration()) + "\n";
}

}  // namespace

class LocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void TheSameBytesUnderGermanAndC() {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    const std::string in_c = Transcript(ReadExample("running_sum.net"));
    const std::string grading_in_c = Transcript(ReadExample("grading.net"));

    // A German locale for the C library: the system's, or one made here.
    QTemporaryDir made;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      QProcess localedef;
      localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", made.path() + "/de_DE.UTF-8"});
      if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
        QSKIP("no German locale can be made here (localedef)");
      }
      setenv("LOCPATH", made.path().toLocal8Bit().constData(), 1);
      if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) QSKIP("the German locale does not load");
    }
    QCOMPARE(std::localeconv()->decimal_point[0], ',');
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(Transcript(ReadExample("running_sum.net")), in_c);
    QCOMPARE(Transcript(ReadExample("grading.net")), grading_in_c);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
};

QTEST_MAIN(LocaleTest)
#include "locale_test.moc"
