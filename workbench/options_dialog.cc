/*
 * Builds the options window and carries each change from its controls into the session, and for
 * the lasting settings into QSettings too. The constructor creates the controls, fills them from
 * the store and only then connects the handlers that write back. The seed takes another path:
 * showing or activating the window resets the Seed text, and the text's change signal makes
 * chooseSeed set the session's seed. The coding calculator works between its two text fields and
 * touches neither the session nor the store, except that its chosen type is stored. Number texts
 * shown or read as reals use the session's decimal separator.
 */
#include "workbench/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "engine/codes.h"
#include "engine/number_text.h"
#include "session/number_reading.h"
#include "session/session.h"

namespace veldor {
namespace {

constexpr double kShownSeed = 0.987;

// QSettings keys. The seed is not among them: it starts at 0.987 whenever
// the window is shown.
const char kSuffixKey[] = "options/initialSuffix";
const char kRemoveUnusedKey[] = "options/removeUnusedNeurons";
const char kForcePointsKey[] = "options/forcePoints";
const char kCodingKey[] = "options/codingType";

// These defaults are repeated as the fallbacks in ReadStored and as the values restoreDefaults
// sets, so a change to one must be made in all three places.
struct StoredSettings {
  std::int32_t initial_suffix = 0;
  bool remove_unused = true;
  bool force_points = true;
  CodingType coding = CodingType::kReal;
};

// A missing key yields its default, so an empty store reads as a first start. A coding number
// other than 1 or 2 leaves the type at kReal.
StoredSettings ReadStored(QSettings& settings) {
  StoredSettings stored;
  stored.initial_suffix = settings.value(kSuffixKey, 0).toInt();
  stored.remove_unused = settings.value(kRemoveUnusedKey, true).toBool();
  stored.force_points = settings.value(kForcePointsKey, true).toBool();
  const int coding = settings.value(kCodingKey, 0).toInt();
  // The numbers are the enumerators' own values, as setCodingType writes them. Reordering
  // CodingType would change the meaning of settings already stored.
  if (coding == 1) stored.coding = CodingType::kInteger;
  if (coding == 2) stored.coding = CodingType::kBoolean;
  return stored;
}

QString CodingCaption(CodingType type) {
  switch (type) {
    case CodingType::kInteger: return "(De)coding in Integer Type";
    case CodingType::kBoolean: return "(De)coding in Boolean Type";
    case CodingType::kReal: break;
  }
  return "(De)coding in Real Type";
}

// Adds up the text blocks, whose text excludes the line breaks: "ab" above "cd" counts as 4. A
// null editor counts as 0.
int CharsIn(const QPlainTextEdit* editor) {
  if (editor == nullptr) return 0;
  int chars = 0;
  for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) chars += b.text().size();
  return chars;
}

// Fixed point with 8 decimals, the value first rounded to 10 significant
// digits; beyond 10 integer digits fixed point cannot hold that precision
// and the general form is used instead.
std::string DecodedRealText(extended x, char separator) {
  constexpr int kPrecision = 10;
  constexpr int kDecimals = 8;
  std::string text = FixedForm(x, kDecimals, separator);
  const std::size_t digits_start = text[0] == '-' ? 1 : 0;
  // The first text serves to count the integer digits, without the minus sign. Counting after
  // rounding matters: 9.999999999 has become 10.00000000 and so counts as two digits.
  const int integer_digits = static_cast<int>(text.find(separator) - digits_start);
  if (integer_digits > kPrecision) return GeneralForm(x, separator);
  // Up to two integer digits leave room for all 8 decimals, so 12.5 is returned as 12.50000000.
  if (integer_digits + kDecimals <= kPrecision) return text;
  // With 3 to 10 integer digits fewer decimals are significant, and zeros fill the rest. 1234.5
  // has 4, so it is formatted with 10 - 4 = 6 decimals as 1234.500000 and then padded to
  // 1234.50000000.
  text = FixedForm(x, kPrecision - integer_digits, separator);
  // Ten integer digits leave no decimals, and the text may then lack a separator, which the
  // padding loop needs to find. The loop's count includes the separator itself, so it stops at 8
  // decimals.
  if (text.find(separator) == std::string::npos) text += separator;
  while (static_cast<int>(text.size() - text.find(separator)) <= kDecimals) text += '0';
  return text;
}

// The edit has no parent yet; the box whose layout it is added to becomes its owner. The same
// holds for NewButton.
QLineEdit* NewEdit(const char* name, const QString& hint = {}) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setToolTip(hint);
  edit->setStatusTip(hint);
  return edit;
}

QPushButton* NewButton(const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  return button;
}

}  // namespace

// The null store makes store() open the workbench's own settings when they are first needed.
OptionsDialog::OptionsDialog(Session& session, QWidget* parent)
    : OptionsDialog(session, nullptr, parent) {}

OptionsDialog::OptionsDialog(Session& session, QSettings* settings, QWidget* parent)
    : QDialog(parent), session_(session), settings_(settings) {
  setWindowTitle("Options");
  show_message_ = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

  auto* left = new QVBoxLayout;
  // No create call changes the session's seed: the radio buttons react to clicks only, and the
  // Seed text stays empty until refreshOnActivation fills it.
  left->addWidget(createSeedBox());
  left->addWidget(createInitialSeedBox());
  left->addWidget(createCompilerBox());
  left->addStretch();

  remove_box_ = new QCheckBox("Remove Unused Neurons");
  remove_box_->setObjectName("RemoveBox");
  point_check_box_ = new QCheckBox("Force use of Points in Equation values");
  point_check_box_->setObjectName("PointCheckBox");
  auto* right = new QVBoxLayout;
  right->addWidget(createSuffixBox());
  right->addWidget(remove_box_);
  right->addWidget(point_check_box_);
  right->addStretch();

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);

  ed_label_ = new QLabel;
  ed_label_->setObjectName("EdLabel");
  eq_label_ = new QLabel;
  eq_label_->setObjectName("EqLabel");
  QPushButton* defaults = NewButton("DefaultsButton", "Defaults",
                                    "Back to the settings of a first start");
  connect(defaults, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
  auto* bottom = new QGridLayout;
  bottom->addWidget(ed_label_, 0, 0);
  bottom->addWidget(eq_label_, 1, 0);
  bottom->addWidget(defaults, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(createCodingBox());
  layout->addLayout(bottom);

  // Needs the suffix edit, both check boxes and the coding buttons, so it comes after everything
  // that creates them.
  loadSettings();
  connect(suffix_edit_, &QLineEdit::textChanged, this, &OptionsDialog::changeSuffix);
  connect(remove_box_, &QCheckBox::toggled, this, &OptionsDialog::changeRemoveUnused);
  connect(point_check_box_, &QCheckBox::toggled, this, &OptionsDialog::changeForcePoints);
}

// Defined here because the header only forward-declares QSettings, and destroying the unique_ptr
// needs the complete type.
OptionsDialog::~OptionsDialog() = default;

QGroupBox* OptionsDialog::createSeedBox() {
  auto* box = new QGroupBox("Initial Seed");
  box->setObjectName("SeedBox");
  random_seed_ = new QRadioButton("Random Seed");
  random_seed_->setObjectName("RandomSeedButton");
  user_seed_ = new QRadioButton("User Seed");
  user_seed_->setObjectName("UserSeedButton");
  // Checked before the signals are connected. The seed is chosen when the window is first shown,
  // not here.
  user_seed_->setChecked(true);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(random_seed_);
  layout->addWidget(user_seed_);
  // A click on the chosen item counts as a choice too.
  connect(random_seed_, &QRadioButton::clicked, this, &OptionsDialog::chooseSeed);
  connect(user_seed_, &QRadioButton::clicked, this, &OptionsDialog::chooseSeed);
  return box;
}

QGroupBox* OptionsDialog::createInitialSeedBox() {
  initial_seed_box_ = new QGroupBox("Seed");
  initial_seed_box_->setObjectName("InitialSeedBox");
  seed_edit_ = NewEdit("SeedEdit", "Enter a Seed Real Number");
  auto* layout = new QVBoxLayout(initial_seed_box_);
  layout->addWidget(seed_edit_);
  // Fires on every edit, by the user or by setText, so the seed follows the text while it is being
  // typed.
  connect(seed_edit_, &QLineEdit::textChanged, this, &OptionsDialog::chooseSeed);
  return initial_seed_box_;
}

// Only programs are compiled; the choice is shown, not offered.
QGroupBox* OptionsDialog::createCompilerBox() {
  auto* box = new QGroupBox("Compile from...");
  box->setObjectName("CompilerBox");
  auto* program = new QRadioButton("Program");
  program->setChecked(true);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(program);
  layout->addWidget(new QRadioButton("Equations"));
  // Disabling the box disables both radio buttons inside it.
  box->setEnabled(false);
  return box;
}

QGroupBox* OptionsDialog::createSuffixBox() {
  const QString hint = "Starting number suffix";
  auto* box = new QGroupBox("Initial Suffix");
  box->setObjectName("SuffixBox");
  box->setToolTip(hint);
  box->setStatusTip(hint);
  suffix_edit_ = NewEdit("SuffixEdit", hint);
  suffix_edit_->setText("0");
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(suffix_edit_);
  return box;
}

QGroupBox* OptionsDialog::createCodingBox() {
  coding_box_ = new QGroupBox(CodingCaption(CodingType::kReal));
  coding_box_->setObjectName("CodingBox");
  code_edit_ = NewEdit("CodeEdit");
  decode_edit_ = NewEdit("DecodeEdit");
  QPushButton* decode_button = NewButton("DecodeButton", "<", "Decoding...");
  QPushButton* code_button = NewButton("CodeButton", ">", "Coding...");
  connect(decode_button, &QPushButton::clicked, this, &OptionsDialog::decode);
  connect(code_button, &QPushButton::clicked, this, &OptionsDialog::code);

  // Small buttons without captions; the pressed one shows the coding type.
  coding_buttons_ = new QButtonGroup(this);
  auto* types = new QHBoxLayout;
  types->setSpacing(2);
  const struct {
    const char* name;
    const char* hint;
    CodingType type;
  } kTypes[] = {{"CodeRealButton", "Make Real Coding", CodingType::kReal},
                {"CodeIntButton", "Make Integer Coding", CodingType::kInteger},
                {"CodeBoolButton", "Make Boolean Coding", CodingType::kBoolean}};
  for (const auto& t : kTypes) {
    QPushButton* button = NewButton(t.name, QString(), t.hint);
    button->setCheckable(true);
    button->setFixedSize(14, 14);
    // The enumerator's value serves as the button's id, by which setCodingType and loadSettings
    // find it again. The group is exclusive by default, so checking one button releases the
    // others.
    coding_buttons_->addButton(button, static_cast<int>(t.type));
    types->addWidget(button);
    // The lambda captures this copy by value, since the local table is gone by the time a click
    // arrives.
    const CodingType type = t.type;
    connect(button, &QPushButton::clicked, this, [this, type] { setCodingType(type); });
  }

  auto* layout = new QHBoxLayout(coding_box_);
  layout->addWidget(code_edit_, 1);
  layout->addWidget(decode_button);
  layout->addLayout(types);
  layout->addWidget(code_button);
  layout->addWidget(decode_edit_, 1);
  for (QPushButton* b : {decode_button, code_button}) b->setFixedWidth(b->fontMetrics().horizontalAdvance("MM") + 8);
  return coding_box_;
}

// A store given to the constructor takes precedence. Otherwise one is created on first use and
// kept for the life of the window.
QSettings& OptionsDialog::store() {
  if (settings_ != nullptr) return *settings_;
  if (!own_settings_) own_settings_ = std::make_unique<QSettings>("Veldor", "Veldor workbench");
  return *own_settings_;
}

void OptionsDialog::ApplyStoredSettings(Session& session, QSettings* settings) {
  // Holds the temporary store until the function returns, as |settings| points into it.
  std::unique_ptr<QSettings> own;
  if (settings == nullptr) {
    own = std::make_unique<QSettings>("Veldor", "Veldor workbench");
    settings = own.get();
  }
  const StoredSettings stored = ReadStored(*settings);
  session.settings().initial_suffix = stored.initial_suffix;
  session.set_remove_unused(stored.remove_unused);
  session.settings().force_points = stored.force_points;
}

// The controls take the kept values before their change handlers are
// connected, so loading writes nothing back.
void OptionsDialog::loadSettings() {
  ApplyStoredSettings(session_, &store());
  // The first reading went to the session; this one fills the controls from the same store.
  const StoredSettings stored = ReadStored(store());
  suffix_edit_->setText(QString::fromStdString(Int64ToText(stored.initial_suffix)));
  remove_box_->setChecked(stored.remove_unused);
  point_check_box_->setChecked(stored.force_points);
  coding_type_ = stored.coding;
  // The type is set piece by piece because setCodingType would also write it to the store.
  coding_buttons_->button(static_cast<int>(coding_type_))->setChecked(true);
  coding_box_->setTitle(CodingCaption(coding_type_));
}

// Setting the controls runs their change handlers, which update the session but also write the
// defaults to the store. The keys must therefore be removed last, or those writes would bring them
// back.
void OptionsDialog::restoreDefaults() {
  suffix_edit_->setText("0");
  remove_box_->setChecked(true);
  point_check_box_->setChecked(true);
  setCodingType(CodingType::kReal);
  // The text changes above may have been no changes at all.
  session_.settings().initial_suffix = 0;
  QSettings& settings = store();
  // With the keys gone, ReadStored falls back to its defaults, just as on a first start.
  for (const char* key : {kSuffixKey, kRemoveUnusedKey, kForcePointsKey, kCodingKey}) settings.remove(key);
}

// The editors are not owned. Their pointers are read at each refresh, so they must stay valid as
// long as the window can be shown or activated.
void OptionsDialog::setEditors(const QPlainTextEdit* program, const QPlainTextEdit* equations) {
  program_ = program;
  equations_ = equations;
}

char OptionsDialog::decimalSeparator() const { return session_.settings().decimal_separator; }

void OptionsDialog::showEvent(QShowEvent* event) {
  // Showing often activates the window too, so the refresh may run twice. The second run finds the
  // Seed text unchanged and so does not choose a seed again.
  QDialog::showEvent(event);
  refreshOnActivation();
}

void OptionsDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event comes both when the window gains and when it loses activation; isActiveWindow()
  // keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshOnActivation();
}

void OptionsDialog::refreshOnActivation() {
  ed_label_->setText(QString("Program has %1 chars").arg(CharsIn(program_)));
  eq_label_->setText(QString("Equations has %1 chars").arg(CharsIn(equations_)));
  // textChanged is emitted only if the text differs. A typed 0.5 is thus replaced on return to the
  // window and the seed is chosen anew, while a random seed drawn with 0.987 still in the field is
  // kept.
  seed_edit_->setText(QString::fromStdString(GeneralForm(kShownSeed, decimalSeparator())));
}

void OptionsDialog::chooseSeed() {
  // A reference into the session, so each assignment below takes effect there at once.
  double& seed = session_.settings().seed;
  RandomSource& random = session_.random();
  if (random_seed_->isChecked()) {
    seed_edit_->setEnabled(false);
    // Reseeding first makes each choice of Random Seed start a new sequence instead of continuing
    // the current one.
    random.ReseedFromClock();
    // Cuts the draw to four decimals without rounding: 0.98765 becomes 9876.5, then 9876, then
    // 0.9876.
    seed = std::trunc(random.Next() * 10000) / 10000;
  } else {
    seed_edit_->setEnabled(true);
    const std::optional<double> typed = ReadDouble(seed_edit_->text().toStdString(), decimalSeparator());
    // Text that cannot be read as a number brings no message: a seed is drawn from the running
    // sequence, without a reseed.
    seed = typed ? *typed : std::trunc(random.Next() * 10000) / 10000;
  }
  // The title shows the seed really in use, which differs from the text after a random draw.
  initial_seed_box_->setTitle("Seed is " + QString::fromStdString(GeneralForm(seed, decimalSeparator())));
}

// The new suffix is used from the next Compile on.
void OptionsDialog::changeSuffix(const QString& text) {
  // Empty text counts as 0, so clearing the field to type a new number raises no complaint.
  std::int32_t suffix = 0;
  if (!text.isEmpty()) {
    const std::optional<std::int32_t> typed = ReadInteger(text.toStdString());
    if (!typed) {
      show_message_("Bad Suffix Number!");
      // Leaves before either write, so the session and the store both keep the last suffix that
      // could be read.
      return;
    }
    suffix = *typed;
  }
  session_.settings().initial_suffix = suffix;
  store().setValue(kSuffixKey, suffix);
}

void OptionsDialog::changeRemoveUnused(bool on) {
  session_.set_remove_unused(on);
  store().setValue(kRemoveUnusedKey, on);
}

void OptionsDialog::changeForcePoints(bool on) {
  session_.settings().force_points = on;
  store().setValue(kForcePointsKey, on);
}

// Serves the small buttons and restoreDefaults alike. setChecked does not emit clicked, so
// checking the button here does not call this method again.
void OptionsDialog::setCodingType(CodingType type) {
  coding_type_ = type;
  coding_buttons_->button(static_cast<int>(type))->setChecked(true);
  coding_box_->setTitle(CodingCaption(type));
  store().setValue(kCodingKey, static_cast<int>(type));
}

// For real and integer the left field holds the value and the right its
// activation; for booleans the left holds the activation and the right the
// truth value.
void OptionsDialog::code() {
  const char separator = decimalSeparator();
  const std::string left = code_edit_->text().toStdString();
  switch (coding_type_) {
    case CodingType::kReal: {
      const std::optional<extended> value = ReadReal(left, separator);
      // If the left text is no number, the right field keeps its earlier content.
      if (value) decode_edit_->setText(QString::fromStdString(GeneralForm(CodeReal(*value), separator)));
      break;
    }
    case CodingType::kInteger:
      // Unlike the real case, this writes the right field whatever the left one holds.
      decode_edit_->setText(QString::fromStdString(GeneralForm(CodeInt(TextToInt64(left)), separator)));
      break;
    case CodingType::kBoolean:
      // Only the exact texts 0 and 1 are translated; 1.0 or an empty field leaves the right side
      // as it was.
      if (left == "0") decode_edit_->setText("FALSE");
      if (left == "1") decode_edit_->setText("TRUE");
      break;
  }
}

void OptionsDialog::decode() {
  const char separator = decimalSeparator();
  const QString right = decode_edit_->text();
  if (coding_type_ == CodingType::kBoolean) {
    // The words must match in capitals. This case returns before the numeric reading below, which
    // the words are not meant for.
    if (right == "FALSE") code_edit_->setText("0");
    if (right == "TRUE") code_edit_->setText("1");
    return;
  }
  const std::optional<extended> code = ReadReal(right.toStdString(), separator);
  if (!code) return;
  if (coding_type_ == CodingType::kReal) {
    // Decoded reals get the fixed form with 8 decimals, so 2.5 shows as 2.50000000, whereas code()
    // writes its activations in the general form.
    code_edit_->setText(QString::fromStdString(DecodedRealText(DecodeReal(*code), separator)));
    return;
  }
  const std::optional<int64_t> value = DecodeInt(*code);
  // DecodeInt may give no value for an activation; the left field then stays unchanged.
  if (value) code_edit_->setText(QString::fromStdString(Int64ToText(*value)));
}

}  // namespace veldor
