// The neuron list of the Executor tab without its widgets: which neurons the
// filters let through, how their values and synapse weights are written,
// and the order the list is kept in. The workbench's panel is a view of a
// NeuronList; everything here is plain data, so it can be tested and timed
// on nets of any size.
#ifndef VELDOR_SESSION_NEURON_LIST_H_
#define VELDOR_SESSION_NEURON_LIST_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "session/neuron_coding.h"

namespace veldor {

// What the panel's check boxes and filter edits say.
struct NeuronFilter {
  // "Special Filters": name substrings (case-sensitive), "" = unused.
  std::array<std::string, 3> texts;
  // The "Negate Filter" box beside each text.
  std::array<bool, 3> negated{};
  // "IO Neurons": names containing "In", "Out", "Resl", "Reset".
  bool input = false;
  bool output = false;
  bool result = false;
  bool reset = false;
  // "Show non zero values".
  bool non_zero = false;
};

// Whether the list shows the neuron |name| holding |value|. With no filter
// text and no IO box, every neuron. Otherwise the first filter whose text
// the name contains decides (shown unless negated); when none matches, the
// neuron is shown if any negate box is checked. A neuron still hidden is
// shown by the first checked IO box whose marker the name contains. Last,
// "Show non zero values" hides a shown neuron whose value is 0.
bool NeuronShown(const NeuronFilter& filter, std::string_view name,
                 extended value);

// The value column's text: the general form (15 significant digits) when
// OneDecimal(value) holds, so every value up to 10 that is a whole number of
// tenths and every negative value; otherwise fixed-point with 15 decimals
// of at most 17 significant digits (0.25 -> "0.250000000000000"), or the
// scientific form of 17 digits when the integer part has more.
std::string NeuronValueText(extended value, char decimal_separator);

// A synapse weight as the "goes to" box writes it: "M", "-M", "2M", "-2M"
// for exactly +-1e13 and +-2e13, "1/M" and "-1/M" for weights NearlyEqual to
// +-1e-13 (0 among them), otherwise fixed-point with 2 decimals of at most
// 4 significant digits ("0.50", "-1.00", "123.50"), or the scientific form
// of 4 digits when the integer part has more than 4 ("1.235E4").
std::string WeightText(extended weight, char decimal_separator);

// The "goes to" entries of the neuron |name|: target + " (" + weight text +
// ")" for each of its synapses, sorted as byte strings. Empty for a missing
// name.
std::vector<std::string> GoesToEntries(const Net& net, std::string_view name,
                                       char decimal_separator);

// The characters of |text| before its first blank or "(", or all of it.
std::string NeuronNameOf(std::string_view text);

// Whether |name| starts with an upper-case letter A..Z: only such texts
// are taken for neuron names when a link is followed.
bool StartsLikeNeuronName(std::string_view name);

// The neuron reference around position |pos| of an equation line: the run
// of characters containing |pos| that holds no blank, "(", ")" or ",". So
// in "B(i+1) = sigma( + 1.0 * VARIMn0:x(i) )" a position inside VARIMn0:x
// gives the whole name, one inside "sigma" gives "sigma". Empty when |pos|
// is on such a separator or past the end.
std::string ReferenceAt(std::string_view line, std::size_t pos);

// The list itself: the rows shown, in the order the panel keeps them.
//
// Sorting follows the two column headers. The name header flips its toggle:
// on, the rows are sorted by name and every later rebuild keeps them so;
// off, the list goes back to Net order. The value header flips its own
// toggle: on, the rows are sorted once by value, largest first, and later
// rebuilds come in Net order again; off, Net order.
class NeuronList {
 public:
  enum class Column { kName, kValue };

  static constexpr std::uint32_t kNoReading = 0xFFFFFFFFu;

  struct Row {
    std::string name;
    std::string value_text;
    // Where the list keeps the row's value as the program reads it, for
    // the Decoded column; kNoReading for the circuitry's neurons. Kept
    // apart so that the rows the sorts move stay small.
    std::uint32_t reading = kNoReading;
  };

  // Empties the list and fills it with the neurons of |net| that |filter|
  // shows, in Net order (or by name, while the name toggle holds). Each
  // row's type is found once here; |variables| (the program's) say what
  // its channels carry.
  void Rebuild(const Net& net, const NeuronFilter& filter, char decimal_separator,
               const std::vector<ProgramVariable>& variables = {});

  // A click on the header of |column|. Returns true when the list must be
  // rebuilt in Net order (the toggle went off); otherwise the rows have
  // been sorted in place, hand-typed values included.
  bool ClickHeader(Column column, char decimal_separator);

  // Puts |text| into the value column of row |row| exactly as typed, as a
  // hand-inserted value shows until the next rebuild.
  // REQUIRES: row < size().
  void SetValueText(std::size_t row, std::string text);
  // The value of row |row| for the Decoded column, after a value is
  // inserted by hand.
  // REQUIRES: row < size().
  void SetValue(std::size_t row, extended value);
  // The Decoded column's text of row |row|: the value as its neuron's type
  // reads it, "" for the circuitry's neurons.
  // REQUIRES: row < size().
  std::string DecodedText(std::size_t row, char decimal_separator) const;

  const std::vector<Row>& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }

  bool name_toggle() const { return name_toggle_; }
  bool value_toggle() const { return value_toggle_; }
  Column sort_key() const { return sort_key_; }

 private:
  void SortByName();
  void SortByValue(char decimal_separator);

  // A value neuron's value and how the program reads it
  // (session/neuron_coding.h); its text is made only when it is shown.
  struct Reading {
    extended value;
    NeuronReading reading;
  };

  std::vector<Row> rows_;
  std::vector<Reading> readings_;
  bool name_toggle_ = false;
  bool value_toggle_ = false;
  Column sort_key_ = Column::kName;
  // The name toggle is on and the name header was the last one clicked:
  // rebuilds keep the rows sorted.
  bool keep_sorted_by_name_ = false;
};

}  // namespace veldor

#endif  // VELDOR_SESSION_NEURON_LIST_H_
