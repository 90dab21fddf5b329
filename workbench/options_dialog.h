// OptionsDialog: the modeless "Options" window. It holds the settings that
// Compile and the executor read (the seed GuessR starts a run with, the
// initial suffix of block names, whether unused neurons are removed,
// whether equations are written with points), a small calculator for the
// value codings, and the sizes of the program and the equations.
//
// Every change goes straight into the session. The initial suffix, the
// remove-unused and force-points settings and the coding type are also kept
// between starts (QSettings); "Defaults" brings them back to the values of
// a first start. The seed is not kept: each showing or activation of the
// window sets the Seed text back to 0.987, and with it the seed.
#ifndef VELDOR_WORKBENCH_OPTIONS_DIALOG_H_
#define VELDOR_WORKBENCH_OPTIONS_DIALOG_H_

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;

namespace veldor {

class Session;

// What the calculator codes and decodes.
enum class CodingType { kReal, kInteger, kBoolean };

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the kept settings from QSettings("Veldor", "Veldor workbench")
  // and applies them to |session|.
  explicit OptionsDialog(Session& session, QWidget* parent = nullptr);
  // The same with |settings| as the store (not owned; it must outlive the
  // window), so that tests can use a file of their own.
  OptionsDialog(Session& session, QSettings* settings, QWidget* parent = nullptr);
  ~OptionsDialog() override;

  // Gives |session| the kept settings (initial suffix, remove unused, force
  // points) without a window; for start-up. |settings| may be null, meaning
  // the workbench's own store.
  static void ApplyStoredSettings(Session& session, QSettings* settings = nullptr);

  // The editors whose sizes the window shows when it is shown or activated
  // ("Program has n chars", "Equations has m chars"); either may be null.
  void setEditors(const QPlainTextEdit* program, const QPlainTextEdit* equations);

  // Where "Bad Suffix Number!" goes (a message box unless replaced).
  void set_message_shower(std::function<void(const QString&)> show) { show_message_ = std::move(show); }

  CodingType codingType() const { return coding_type_; }

 public slots:
  // What showing or activating the window does: the two size labels, and
  // the Seed text set back to 0.987 (which runs chooseSeed when it changes
  // the text).
  void refreshOnActivation();
  // The seed from the "Initial Seed" choice and the Seed text.
  void chooseSeed();
  void setCodingType(veldor::CodingType type);
  // ">": the left field's value coded into the right field.
  void code();
  // "<": the right field decoded into the left field.
  void decode();
  // The kept settings back to their first-start values.
  void restoreDefaults();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QGroupBox* createSeedBox();
  QGroupBox* createInitialSeedBox();
  QGroupBox* createCompilerBox();
  QGroupBox* createSuffixBox();
  QGroupBox* createCodingBox();
  void loadSettings();
  void changeSuffix(const QString& text);
  void changeRemoveUnused(bool on);
  void changeForcePoints(bool on);
  char decimalSeparator() const;
  QSettings& store();

  Session& session_;
  QSettings* settings_ = nullptr;
  std::unique_ptr<QSettings> own_settings_;
  const QPlainTextEdit* program_ = nullptr;
  const QPlainTextEdit* equations_ = nullptr;
  std::function<void(const QString&)> show_message_;
  CodingType coding_type_ = CodingType::kReal;

  QRadioButton* random_seed_ = nullptr;
  QRadioButton* user_seed_ = nullptr;
  QGroupBox* initial_seed_box_ = nullptr;
  QLineEdit* seed_edit_ = nullptr;
  QLineEdit* suffix_edit_ = nullptr;
  QCheckBox* remove_box_ = nullptr;
  QCheckBox* point_check_box_ = nullptr;
  QGroupBox* coding_box_ = nullptr;
  QButtonGroup* coding_buttons_ = nullptr;
  QLineEdit* code_edit_ = nullptr;
  QLineEdit* decode_edit_ = nullptr;
  QLabel* ed_label_ = nullptr;
  QLabel* eq_label_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_OPTIONS_DIALOG_H_
