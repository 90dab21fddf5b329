// The Options window on a real session, with a settings file of its own.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "workbench/gui_test_support.h"
#include "session/random_source.h"
#include "session/session.h"
#include "workbench/options_dialog.h"

namespace {


// Reads the title of InitialSeedBox, the caption that follows the current seed. It is a different
// box from SeedBox, whose title is the fixed text "Initial Seed".
QString SeedCaption(QWidget& window) { return veldor::ChildNamed<QGroupBox>(window, "InitialSeedBox")->title(); }

// Types as a user does, one key event per character, so the window reacts to every prefix: "0.5"
// passes through "0" and "0." first. An edit that is already empty reports no change on clear().
// Key events are sent straight to the widget, so tests also use this on a window that is not
// shown.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Clicks reach only a shown window.
void Show(QWidget& window) {
  // show() only asks the window system for the window; the wait below makes sure it is there
  // before a click is sent. The helper returns void because QVERIFY leaves the function with a
  // plain return when it fails.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

bool IsDrawnSeed(double seed) {
  return seed >= 0 && seed < 1 && std::abs(seed * 10000 - std::round(seed * 10000)) < 1e-6;
}

}  // namespace

// Each test builds its own Session first and the OptionsDialog on it second, so the window, which
// is given the session by reference, is destroyed before it. What outlives a window inside one
// test is the QSettings object, and the test of stored settings relies on that. Most checks go
// through the child widgets by object name, so renaming a widget in the dialog breaks them.
class OptionsDialogTest : public QObject {
  Q_OBJECT

 private:
  // One directory serves the whole run and is deleted together with the test object; the settings
  // file inside it is dealt with in init().
  QTemporaryDir dir_;
  // Windows get this as a raw pointer. It is replaced only in init(), when the windows of the
  // previous test, being locals, are already gone.
  std::unique_ptr<QSettings> settings_;

 private slots:
  // Qt Test calls this slot before every test function, and before every row of a data-driven one.
  void init() {
    QVERIFY(dir_.isValid());
    // The result is ignored, since before the first test there is no file to remove.
    QFile::remove(dir_.filePath("options.ini"));
    settings_ = std::make_unique<QSettings>(dir_.filePath("options.ini"), QSettings::IniFormat);
  }

  // The window is built but not shown or refreshed here, so these are the values the constructor
  // alone leaves behind.
  void StartsWithTheCaptionsAndDefaults() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    QCOMPARE(options.windowTitle(), QString("Options"));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "SeedBox")->title(), QString("Initial Seed"));
    QVERIFY(veldor::ChildNamed<QRadioButton>(options, "UserSeedButton")->isChecked());
    // Without a refresh or an edit the caption carries no value; later it reads "Seed is" and the
    // number.
    QCOMPARE(SeedCaption(options), QString("Seed"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->text(), QString());
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->toolTip(), QString("Enter a Seed Real Number"));
    QVERIFY(!veldor::ChildNamed<QGroupBox>(options, "CompilerBox")->isEnabled());
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "CompilerBox")->title(), QString("Compile from..."));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "SuffixBox")->title(), QString("Initial Suffix"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SuffixEdit")->text(), QString("0"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SuffixEdit")->toolTip(), QString("Starting number suffix"));
    QVERIFY(veldor::ChildNamed<QCheckBox>(options, "RemoveBox")->isChecked());
    QCOMPARE(veldor::ChildNamed<QCheckBox>(options, "PointCheckBox")->text(), QString("Force use of Points in Equation values"));
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "CodingBox")->title(), QString("(De)coding in Real Type"));
    QCOMPARE(veldor::ChildNamed<QLabel>(options, "EdLabel")->text(), QString());
    // The session holds 0.987 although the edit is still empty, so an empty field at construction
    // does not count as a typed seed. QCOMPARE compares doubles with a small relative tolerance,
    // so the decimals need not match to the last bit.
    QCOMPARE(session.settings().seed, 0.987);
  }

  // Showing sets the Seed text to 0.987; a typed seed lasts until the
  // window is activated again.
  void ActivationSetsTheSeedBack() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    QPlainTextEdit program, equations;
    // The text has four characters with its line break, but the label is expected to say 3: line
    // breaks are not counted.
    program.setPlainText("ab\nc");
    options.setEditors(&program, &equations);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QCOMPARE(veldor::ChildNamed<QLabel>(options, "EdLabel")->text(), QString("Program has 3 chars"));
    QCOMPARE(veldor::ChildNamed<QLabel>(options, "EqLabel")->text(), QString("Equations has 0 chars"));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->text(), QString("0.987"));
    QCOMPARE(SeedCaption(options), QString("Seed is 0.987"));

    // The seed follows the typing at once; no button or focus change is needed before the session
    // and the caption show 0.5.
    TypeInto(veldor::ChildNamed<QLineEdit>(options, "SeedEdit"), "0.5");
    QCOMPARE(session.settings().seed, 0.5);
    QCOMPARE(SeedCaption(options), QString("Seed is 0.5"));

    // The Options window is active already, and activating it again would change nothing. Another
    // window has to take the activation first so that options can get it back.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is granted by the window system some time after the request, so both switches are
    // waited for before anything is compared.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    options.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&options));
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->text(), QString("0.987"));
    QCOMPARE(session.settings().seed, 0.987);

    // The picture is saved only when the variable is set. The directory must exist, because save()
    // does not create it and its failure fails the test.
    const QString dir = qEnvironmentVariable("VELDOR_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(options.grab().save(dir + "/options_dialog.png"));
  }

  // A text that is no number gives a drawn seed, from the generator as it
  // stands.
  void UserSeedThatIsNoNumberIsDrawn() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    // A newly made generator stands where the session's own one starts, so its first number
    // predicts the seed. This holds only while nothing has drawn from the session before.
    veldor::RandomSource fresh;
    // A single character makes a single change and so one draw; a longer text could draw once per
    // key and no longer match the first number.
    TypeInto(veldor::ChildNamed<QLineEdit>(options, "SeedEdit"), "x");
    // The drawn number is cut, not rounded, to four decimals: 0.98768 becomes 9876.8, then 9876,
    // then 0.9876.
    QCOMPARE(session.settings().seed, std::trunc(fresh.Next() * 10000) / 10000);
    QVERIFY(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->isEnabled());
  }

  void RandomSeedDrawsAtOnceAndOnActivation() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    Show(options);
    QTest::mouseClick(veldor::ChildNamed<QRadioButton>(options, "RandomSeedButton"), Qt::LeftButton);
    QVERIFY(!veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->isEnabled());
    // Kept to tell later whether a refresh has drawn again.
    const double drawn = session.settings().seed;
    QVERIFY(IsDrawnSeed(drawn));
    // Up to 15 significant digits without trailing zeros, so a four-decimal seed appears in the
    // caption as it is, for example 0.1234.
    QCOMPARE(SeedCaption(options), "Seed is " + QString::number(drawn, 'g', 15));

    // The Seed text is 0.987 already: no new draw.
    options.refreshOnActivation();
    // Setting an edit to the text it already has emits no change signal, and it is the change that
    // leads to a draw.
    QCOMPARE(session.settings().seed, drawn);
    // It is not: the change draws.
    veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->setText("1");
    // 5 lies outside the range of drawn seeds. It overwrites whatever the setText above caused, so
    // the check after the refresh can pass only if the refresh itself drew.
    session.settings().seed = 5;
    options.refreshOnActivation();
    QVERIFY(IsDrawnSeed(session.settings().seed));

    // Going back to the user seed reads the edit again. The last refresh put 0.987 there, so that
    // is the seed, not the number drawn before.
    QTest::mouseClick(veldor::ChildNamed<QRadioButton>(options, "UserSeedButton"), Qt::LeftButton);
    QCOMPARE(session.settings().seed, 0.987);
    QVERIFY(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->isEnabled());
  }

  void SeedUsesTheRegionalSeparator() {
    veldor::Session session;
    // Set before the window is built. The test then covers both directions: the refresh writes
    // 0.987 with a comma, and the typed "0,25" is read back as 0.25.
    session.settings().decimal_separator = ',';
    veldor::OptionsDialog options(session, settings_.get());
    options.refreshOnActivation();
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SeedEdit")->text(), QString("0,987"));
    QCOMPARE(SeedCaption(options), QString("Seed is 0,987"));
    TypeInto(veldor::ChildNamed<QLineEdit>(options, "SeedEdit"), "0,25");
    QCOMPARE(session.settings().seed, 0.25);
  }

  // The messages column counts the complaints over the whole typing, not only for the final text,
  // because the field is read after every key.
  void SuffixIsReadAsWhole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<int>("messages");
    QTest::newRow("number") << "12" << 12 << 0;
    QTest::newRow("cleared") << "" << 0 << 0;
    // "1" is accepted and stored; "1x" is refused as a whole with one message, and the suffix
    // stays at 1.
    QTest::newRow("1x") << "1x" << 1 << 1;
    QTest::newRow("negative") << "-3" << -3 << 1;  // "-" alone is no number
  }

  void SuffixIsReadAsWhole() {
    QFETCH(QString, typed);
    QFETCH(int, suffix);
    QFETCH(int, messages);
    veldor::Session session;
    // 9 differs from the default, so the 0 expected after clearing must come from the edit and not
    // from an untouched session.
    session.settings().initial_suffix = 9;
    veldor::OptionsDialog options(session, settings_.get());
    QStringList shown;
    // Collects the messages instead of showing them, so they can be counted and no message box has
    // to be answered.
    options.set_message_shower([&shown](const QString& m) { shown << m; });
    auto* edit = veldor::ChildNamed<QLineEdit>(options, "SuffixEdit");
    // Selecting and deleting empties the field in one change. An empty field means suffix 0 and
    // gives no message, as the row "cleared" requires.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(session.settings().initial_suffix, 0);
    QTest::keyClicks(edit, typed);
    QCOMPARE(session.settings().initial_suffix, suffix);
    QCOMPARE(shown.size(), messages);
    for (const QString& m : shown) QCOMPARE(m, QString("Bad Suffix Number!"));
  }

  void CheckBoxesSetTheSession() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    Show(options);
    // Both boxes start checked, so the first click switches off and the second, further down,
    // switches on again.
    QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "RemoveBox"), Qt::LeftButton);
    QVERIFY(!session.remove_unused());
    QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "PointCheckBox"), Qt::LeftButton);
    QVERIFY(!session.settings().force_points);
    QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "RemoveBox"), Qt::LeftButton);
    QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "PointCheckBox"), Qt::LeftButton);
    QVERIFY(session.remove_unused());
    QVERIFY(session.settings().force_points);
  }

  // In the row names ">" is coding and "<" decoding, like the captions of the two buttons. The
  // values fit 0.5 + x / 20000000 for reals and 0.5 + n / 10^13 for integers: 1.5 gives 0.5 +
  // 0.000000075, and -20 gives 0.5 - 0.000000000002. Booleans are coded as the words FALSE and
  // TRUE.
  void CalculatorCodesBothWays_data() {
    QTest::addColumn<QString>("type");    // the coding button
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");  // CodeButton or DecodeButton
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");  // the other field; "old" = untouched
    const QString real = "(De)coding in Real Type";
    const QString integer = "(De)coding in Integer Type";
    const QString boolean = "(De)coding in Boolean Type";
    QTest::newRow("real > 0") << "CodeRealButton" << real << "CodeButton" << "0" << "0.5";
    QTest::newRow("real > 1.5") << "CodeRealButton" << real << "CodeButton" << "1.5" << "0.500000075";
    QTest::newRow("real > 10^7") << "CodeRealButton" << real << "CodeButton" << "10000000" << "1";
    // A number with something after it is refused as a whole; the leading 1.5 is not used, and the
    // other field keeps its text.
    QTest::newRow("real > junk") << "CodeRealButton" << real << "CodeButton" << "1.5x" << "old";
    QTest::newRow("real < 0.75") << "CodeRealButton" << real << "DecodeButton" << "0.75" << "5000000.00000000";
    QTest::newRow("real < 0.5") << "CodeRealButton" << real << "DecodeButton" << "0.5" << "0.00000000";
    QTest::newRow("real < 0.500000075") << "CodeRealButton" << real << "DecodeButton" << "0.500000075"
                                        << "1.50000000";
    // (0.123456789012 - 0.5) * 20000000 is -7530864.21976. The expected text ends in .22000000, so
    // the value is rounded before it is printed with eight decimals.
    QTest::newRow("real < 0.123456789012") << "CodeRealButton" << real << "DecodeButton" << "0.123456789012"
                                           << "-7530864.22000000";
    QTest::newRow("int > 5") << "CodeIntButton" << integer << "CodeButton" << "5" << "0.5000000000005";
    QTest::newRow("int > -20") << "CodeIntButton" << integer << "CodeButton" << "-20" << "0.499999999998";
    QTest::newRow("int < 0.5000000000005") << "CodeIntButton" << integer << "DecodeButton" << "0.5000000000005"
                                           << "5";
    QTest::newRow("int < junk") << "CodeIntButton" << integer << "DecodeButton" << "half" << "old";
    QTest::newRow("bool > 0") << "CodeBoolButton" << boolean << "CodeButton" << "0" << "FALSE";
    QTest::newRow("bool > 1") << "CodeBoolButton" << boolean << "CodeButton" << "1" << "TRUE";
    // Only 0 and 1 have a boolean coding. Decoding is as strict: the words must be in capitals, so
    // "true" in the last row leaves the field alone.
    QTest::newRow("bool > 2") << "CodeBoolButton" << boolean << "CodeButton" << "2" << "old";
    QTest::newRow("bool < TRUE") << "CodeBoolButton" << boolean << "DecodeButton" << "TRUE" << "1";
    QTest::newRow("bool < FALSE") << "CodeBoolButton" << boolean << "DecodeButton" << "FALSE" << "0";
    QTest::newRow("bool < true") << "CodeBoolButton" << boolean << "DecodeButton" << "true" << "old";
  }

  void CalculatorCodesBothWays() {
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(QString, from);
    QFETCH(QString, expected);
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    Show(options);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(options, type.toLatin1()), Qt::LeftButton);
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "CodingBox")->title(), caption);
    // The button decides the direction: coding reads CodeEdit and writes DecodeEdit, decoding the
    // reverse.
    const bool coding = button == "CodeButton";
    auto* source = veldor::ChildNamed<QLineEdit>(options, coding ? "CodeEdit" : "DecodeEdit");
    auto* target = veldor::ChildNamed<QLineEdit>(options, coding ? "DecodeEdit" : "CodeEdit");
    // The marker shows whether the click wrote anything. A refused input must leave "old" in
    // place, which an empty field could not tell from a cleared one.
    target->setText("old");
    source->setText(from);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(options, button.toLatin1()), Qt::LeftButton);
    QCOMPARE(target->text(), expected);
  }

  void CalculatorButtonsCarryTheirHints() {
    veldor::Session session;
    veldor::OptionsDialog options(session, settings_.get());
    // The three type buttons have no text, so the tooltip is the only wording they carry.
    const struct {
      const char* name;
      const char* text;
      const char* hint;
    } kButtons[] = {{"CodeRealButton", "", "Make Real Coding"}, {"CodeIntButton", "", "Make Integer Coding"},
                    {"CodeBoolButton", "", "Make Boolean Coding"}, {"DecodeButton", "<", "Decoding..."},
                    {"CodeButton", ">", "Coding..."}};
    for (const auto& b : kButtons) {
      QCOMPARE(veldor::ChildNamed<QPushButton>(options, b.name)->text(), QString(b.text));
      QCOMPARE(veldor::ChildNamed<QPushButton>(options, b.name)->toolTip(), QString(b.hint));
    }
  }

  // Suffix, remove unused, force points and coding type outlive the window;
  // Defaults brings the first-start values back.
  void SettingsSurviveANewWindowUntilDefaults() {
    {
      // The inner block destroys the first window and its session before anything is read back, so
      // the values can come only from the settings object.
      veldor::Session session;
      veldor::OptionsDialog options(session, settings_.get());
      Show(options);
      TypeInto(veldor::ChildNamed<QLineEdit>(options, "SuffixEdit"), "42");
      QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "RemoveBox"), Qt::LeftButton);
      QTest::mouseClick(veldor::ChildNamed<QCheckBox>(options, "PointCheckBox"), Qt::LeftButton);
      QTest::mouseClick(veldor::ChildNamed<QPushButton>(options, "CodeBoolButton"), Qt::LeftButton);
      // The seed is changed too, but it is not among the stored values: the next session is
      // expected to have 0.987 again.
      TypeInto(veldor::ChildNamed<QLineEdit>(options, "SeedEdit"), "0.25");
    }
    veldor::Session started;
    // The static call brings the stored values into a session without any window.
    veldor::OptionsDialog::ApplyStoredSettings(started, settings_.get());
    QCOMPARE(started.settings().initial_suffix, 42);
    QVERIFY(!started.remove_unused());
    QVERIFY(!started.settings().force_points);
    QCOMPARE(started.settings().seed, 0.987);

    veldor::Session session;
    // This session gets no ApplyStoredSettings call; building the window alone must load the
    // values into it and into the widgets.
    veldor::OptionsDialog options(session, settings_.get());
    QCOMPARE(session.settings().initial_suffix, 42);
    QVERIFY(!session.remove_unused());
    QVERIFY(!session.settings().force_points);
    QCOMPARE(veldor::ChildNamed<QLineEdit>(options, "SuffixEdit")->text(), QString("42"));
    QVERIFY(!veldor::ChildNamed<QCheckBox>(options, "RemoveBox")->isChecked());
    QVERIFY(!veldor::ChildNamed<QCheckBox>(options, "PointCheckBox")->isChecked());
    QCOMPARE(options.codingType(), veldor::CodingType::kBoolean);
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "CodingBox")->title(), QString("(De)coding in Boolean Type"));

    Show(options);
    QTest::mouseClick(veldor::ChildNamed<QPushButton>(options, "DefaultsButton"), Qt::LeftButton);
    QCOMPARE(session.settings().initial_suffix, 0);
    QVERIFY(session.remove_unused());
    QVERIFY(session.settings().force_points);
    QCOMPARE(veldor::ChildNamed<QGroupBox>(options, "CodingBox")->title(), QString("(De)coding in Real Type"));

    // Defaults has to reach the settings object as well as the open window. The window whose
    // button was clicked still exists here, so the values must have been stored by the click and
    // not on closing.
    veldor::Session again;
    veldor::OptionsDialog fresh(again, settings_.get());
    QCOMPARE(veldor::ChildNamed<QLineEdit>(fresh, "SuffixEdit")->text(), QString("0"));
    QVERIFY(again.remove_unused());
    QVERIFY(again.settings().force_points);
    QCOMPARE(fresh.codingType(), veldor::CodingType::kReal);
  }
};

// The Q_OBJECT class is defined in a .cc file, so the moc output has to be included here, after
// the class.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
