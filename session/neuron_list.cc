#include "session/neuron_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <utility>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "engine/number_text.h"
#include "session/number_reading.h"

namespace veldor {

namespace {

// Precision limits the significant digits that are real; decimals is the fixed number of places
// written, padded with zeros where precision runs out.
constexpr int kValuePrecision = 17;
constexpr int kValueDecimals = 15;
constexpr int kWeightPrecision = 4;
constexpr int kWeightDecimals = 2;

constexpr extended kM = 1e13L;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string NonFiniteText(extended x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// |a| >= 0 rounded to |precision| significant digits, as d.ddd * 10^power.
struct Rounded {
  std::string digits;  // without the point, trailing zeros kept
  int power;
};

// Lets to_chars round in scientific form and takes the text apart: 1236.7 at precision 4 gives
// "1.237e+03", so digits "1237" and power 3. The power is the one after rounding: 9999.6 becomes
// "1.000e+04" and has power 4.
Rounded RoundToDigits(extended a, int precision) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, a,
                                 std::chars_format::scientific, precision - 1)
                       .ptr;
  const std::string_view all(text, end - text);
  const std::size_t mark = all.find('e');
  Rounded r;
  r.digits = std::string(1, all[0]);
  // At precision 1 there is no point, the 'e' stands at position 1 and there is nothing more to
  // copy.
  if (mark > 2) r.digits += all.substr(2, mark - 2);
  std::string_view power = all.substr(mark + 1);
  // from_chars accepts a leading minus but not a plus.
  if (power.front() == '+') power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), r.power);
  return r;
}

// Trims trailing zeros from its own copy of the digits, and needs a digit other than 0 among them,
// as there is for the large values it is called with. 12346 at precision 4 becomes "1.235E4", with
// neither a plus nor padding in the exponent.
std::string ScientificText(bool negative, Rounded r, char separator) {
  r.digits.erase(r.digits.find_last_not_of('0') + 1);
  std::string text = negative ? "-" : "";
  text += r.digits[0];
  if (r.digits.size() > 1) text += separator + r.digits.substr(1);
  text += 'E';
  if (r.power < 0) text += '-';
  return text + std::to_string(std::abs(r.power));
}

// Fixed-point with |decimals| decimals, of which only the first |precision|
// significant digits are kept (the rest written as zeros); the scientific
// form when the integer part has more than |precision| digits.
std::string FixedWithPrecision(extended x, int precision, int decimals,
                               char separator) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  const extended a = std::fabs(x);
  const Rounded rounded = a == 0 ? Rounded{"0", 0} : RoundToDigits(a, precision);
  // Tests the rounded power, so 9999.6 at precision 4 counts as five digits and becomes "1E4".
  if (rounded.power + 1 > precision)
    return ScientificText(x < 0, rounded, separator);
  // With precision 4 and 2 decimals, 123.456 has three integer digits, which leaves one real
  // decimal: "123.5", padded below to "123.50".
  const int kept = std::min(decimals, precision - (rounded.power + 1));
  char text[96];
  const auto end = std::to_chars(text, text + sizeof text, x,
                                 std::chars_format::fixed, std::max(kept, 0))
                       .ptr;
  std::string result(text, end);
  if (decimals > 0) {
    // to_chars writes no point for zero decimals, so 1234 needs one before its padding: "1234.00".
    if (kept <= 0) result += '.';
    result.append(static_cast<std::size_t>(decimals - std::max(kept, 0)), '0');
  }
  // Drops the sign of a value that rounded to zero: -0.001 gives "0.00", not "-0.00".
  if (result[0] == '-' &&
      result.find_first_not_of("-0.") == std::string::npos)
    result.erase(0, 1);
  // Comes last because the steps above look for and append a '.'.
  std::replace(result.begin(), result.end(), '.', separator);
  return result;
}

// Ignores case for ASCII letters only, then puts a prefix before the longer text. Texts that
// differ in case alone fall back to byte order, so only identical texts are equivalent.
bool LessAlphabetically(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = lower(a[i]), cb = lower(b[i]);
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// The value texts of one rebuild. A program's net holds few distinct
// values (0, 1, a handful of codes) over many neurons, and a text is
// costly to make: each is made once and found again by the value's bits.
class ValueTexts {
 public:
  explicit ValueTexts(char decimal_separator) : separator_(decimal_separator) {}

  const std::string& TextOf(extended value) {
    const Bits bits = BitsOf(value);
    Entry& entry = entries_[Hash(bits) & (kEntries - 1)];
    if (!entry.used || !(entry.bits == bits)) {
      entry = {bits, true, NeuronValueText(value, separator_)};
    }
    return entry.text;
  }

 private:
  // The 80 bits that make an extended value; the padding is left out.
  struct Bits {
    std::uint64_t mantissa = 0;
    std::uint16_t sign_exponent = 0;
    bool operator==(const Bits&) const = default;
  };
  struct Entry {
    Bits bits;
    bool used = false;
    std::string text;
  };
  static constexpr std::size_t kEntries = 256;

  static Bits BitsOf(extended value) {
    static_assert(sizeof(extended) >= 10);
    Bits bits;
    std::memcpy(&bits.mantissa, &value, 8);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return bits;
  }
  static std::size_t Hash(const Bits& b) {
    const std::uint64_t h = (b.mantissa ^ (std::uint64_t{b.sign_exponent} << 48)) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40);
  }

  char separator_;
  std::vector<Entry> entries_ = std::vector<Entry>(kEntries);
};

bool IsReferenceSeparator(char c) {
  return c == ' ' || c == '\t' || c == '(' || c == ')' || c == ',';
}

}  // namespace

bool NeuronShown(const NeuronFilter& filter, std::string_view name,
                 extended value) {
  // Empty texts do not count as filters; an empty search text would be found in every name.
  const bool any_text = std::any_of(filter.texts.begin(), filter.texts.end(),
                                    [](const std::string& t) { return !t.empty(); });
  const bool any_box = filter.input || filter.output || filter.result || filter.reset;
  bool shown = true;
  if (any_text || any_box) {
    // A name that matches nothing is hidden, unless a text is negated: then the filter means "all
    // but these", and unmatched names stay.
    shown = filter.negated[0] || filter.negated[1] || filter.negated[2];
    for (std::size_t i = 0; i < filter.texts.size(); ++i) {
      if (!filter.texts[i].empty() && Contains(name, filter.texts[i])) {
        shown = !filter.negated[i];
        // The first matching text decides, so an earlier text overrides a later one.
        break;
      }
    }
    // Ticked boxes can only add names, even one that a negated text has just hidden.
    shown = shown || (filter.input && Contains(name, "In")) ||
            (filter.output && Contains(name, "Out")) ||
            (filter.result && Contains(name, "Resl")) ||
            (filter.reset && Contains(name, "Reset"));
  }
  // Applies on top of everything above, and also when no text or box is set.
  return shown && !(filter.non_zero && value == 0);
}

std::string NeuronValueText(extended value, char decimal_separator) {
  if (OneDecimal(value)) return GeneralForm(value, decimal_separator);
  return FixedWithPrecision(value, kValuePrecision, kValueDecimals,
                            decimal_separator);
}

std::string WeightText(extended weight, char decimal_separator) {
  // 1e13 is a whole number that the type holds exactly, so equality is enough; 1e-13 is not exact
  // in binary, hence NearlyEqual below. Without its own text, 1/M would be shown as "0.00".
  if (weight == kM) return "M";
  if (weight == -kM) return "-M";
  if (weight == 2 * kM) return "2M";
  if (weight == -2 * kM) return "-2M";
  if (NearlyEqual(weight, 1 / kM)) return "1/M";
  if (NearlyEqual(weight, -1 / kM)) return "-1/M";
  return FixedWithPrecision(weight, kWeightPrecision, kWeightDecimals,
                            decimal_separator);
}

std::vector<std::string> GoesToEntries(const Net& net, std::string_view name,
                                       char decimal_separator) {
  std::vector<std::string> entries;
  for (const SynapseView& s : net.OutgoingSynapses(name))
    entries.push_back(s.target + " (" + WeightText(s.weight, decimal_separator) + ")");
  // Sorts the finished texts, such as "B (0.50)", so several synapses to one target are ordered by
  // their weight text.
  std::sort(entries.begin(), entries.end(), LessAlphabetically);
  return entries;
}

// Reverses the form GoesToEntries writes: "B (0.50)" gives "B". A text without a space or
// parenthesis comes back whole.
std::string NeuronNameOf(std::string_view text) {
  return std::string(text.substr(0, text.find_first_of(" (")));
}

bool StartsLikeNeuronName(std::string_view name) {
  return !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
}

// Widens from pos in both directions to the nearest separators: in "f(Ab, Cd)", position 3 gives
// "Ab". A position on a separator or past the end gives an empty string.
std::string ReferenceAt(std::string_view line, std::size_t pos) {
  if (pos >= line.size() || IsReferenceSeparator(line[pos])) return "";
  std::size_t first = pos;
  while (first > 0 && !IsReferenceSeparator(line[first - 1])) --first;
  std::size_t last = pos;
  while (last + 1 < line.size() && !IsReferenceSeparator(line[last + 1])) ++last;
  return std::string(line.substr(first, last - first + 1));
}

void NeuronList::Rebuild(const Net& net, const NeuronFilter& filter, char decimal_separator,
                         const std::vector<ProgramVariable>& variables) {
  readings_.clear();
  const NeuronCoder coder(net, variables);
  ValueTexts texts(decimal_separator);
  const int count = net.neuron_count();
  // The rows of the last rebuild are written over: their strings keep
  // their storage, so most rows cost no allocation.
  std::size_t used = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string_view name = net.NameAt(i);
    const extended value = net.ValueAt(i);
    if (!NeuronShown(filter, name, value)) continue;
    std::uint32_t reading = kNoReading;
    if (const NeuronReading r = coder.ReadingOf(name);
        r.kind != NeuronReading::Kind::kCircuitry) {
      reading = static_cast<std::uint32_t>(readings_.size());
      readings_.push_back({value, r});
    }
    if (used == rows_.size()) rows_.emplace_back();
    Row& row = rows_[used++];
    row.name.assign(name);
    row.value_text.assign(texts.TextOf(value));
    row.reading = reading;
  }
  rows_.resize(used);
  if (keep_sorted_by_name_) SortByName();
}

// Each column has its own toggle, which a click on the other column leaves alone. When the click
// turns it off, the rows are not touched and true tells the caller that no sort was done.
bool NeuronList::ClickHeader(Column column, char decimal_separator) {
  sort_key_ = column;
  // Cleared first, so that the next Rebuild stops sorting by name unless this click asks for it
  // again.
  keep_sorted_by_name_ = false;
  bool& toggle = column == Column::kName ? name_toggle_ : value_toggle_;
  toggle = !toggle;
  if (!toggle) return true;
  if (column == Column::kName) {
    keep_sorted_by_name_ = true;
    SortByName();
  } else {
    SortByValue(decimal_separator);
  }
  return false;
}

void NeuronList::SetValueText(std::size_t row, std::string text) {
  // The row is not range-checked and must exist. The text lasts until the next Rebuild, and a sort
  // by value reads it like any other.
  rows_[row].value_text = std::move(text);
}

void NeuronList::SetValue(std::size_t row, extended value) {
  if (rows_[row].reading != kNoReading) readings_[rows_[row].reading].value = value;
}

std::string NeuronList::DecodedText(std::size_t row, char decimal_separator) const {
  if (rows_[row].reading == kNoReading) return "";
  const Reading& r = readings_[rows_[row].reading];
  return ReadingText(r.reading, r.value, decimal_separator);
}

// Net names are at most 24 characters: the sort moves small keys that
// hold the whole name, so that comparing them reads no row and the rows
// move once. The order is that of std::string's operator<.
void NeuronList::SortByName() {
  struct Key {
    char name[kMaxNameLength];
    std::uint8_t length;
    std::uint32_t row;
    bool operator<(const Key& other) const {
      const int c = std::memcmp(name, other.name, std::min(length, other.length));
      return c != 0 ? c < 0 : length < other.length;
    }
  };
  const bool all_fit = std::all_of(rows_.begin(), rows_.end(), [](const Row& r) {
    return r.name.size() <= kMaxNameLength;
  });
  if (!all_fit) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const Row& a, const Row& b) { return a.name < b.name; });
    return;
  }
  std::vector<Key> keys(rows_.size());
  for (std::uint32_t i = 0; i < rows_.size(); ++i) {
    Key& key = keys[i];
    std::memcpy(key.name, rows_[i].name.data(), rows_[i].name.size());
    key.length = static_cast<std::uint8_t>(rows_[i].name.size());
    key.row = i;
  }
  std::stable_sort(keys.begin(), keys.end());
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (const Key& key : keys) sorted.push_back(std::move(rows_[key.row]));
  rows_ = std::move(sorted);
}

// The texts are read once each; a text that is not a number (a hand-typed
// one, or NAN) goes after every number.
void NeuronList::SortByValue(char decimal_separator) {
  std::vector<std::pair<std::optional<extended>, std::size_t>> keys;
  keys.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    keys.emplace_back(ReadReal(rows_[i].value_text, decimal_separator), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    // Two unreadable texts are equivalent and keep their order, which also keeps the comparison a
    // valid ordering for the sort.
    if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
    // Largest value first.
    return *a.first > *b.first;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  // Each row index occurs once among the keys, so no row is moved from twice.
  for (const auto& key : keys) sorted.push_back(std::move(rows_[key.second]));
  rows_ = std::move(sorted);
}

}  // namespace veldor
