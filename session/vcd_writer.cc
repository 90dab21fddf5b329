#include "session/vcd_writer.h"

#include <cmath>

#include "session/trace_number.h"

namespace veldor {
namespace {

constexpr char kFirstCode = '!';
constexpr std::size_t kCodes = '~' - '!' + 1;  // 94

// NaN is unequal to itself, so without the second test a variable that stays NaN would be written
// again at each iteration.
bool Same(extended a, extended b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void AppendIdentifier(std::size_t index, std::string& code) {
  do {
    code += static_cast<char>(kFirstCode + index % kCodes);
    index /= kCodes;
  } while (index-- > 0);
}

// Appends "r<value> <id>": the value as the CSV trace writes it.
void Change(std::string& out, std::size_t index, extended value) {
  char number[kMaxTraceNumber];
  out += 'r';
  out.append(number, WriteTraceNumber(value, number));
  out += ' ';
  AppendIdentifier(index, out);
  out += '\n';
}

}  // namespace

std::string VcdIdentifier(std::size_t index) {
  std::string code;
  AppendIdentifier(index, code);
  return code;
}

std::string VcdName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string legal;
  for (const char c : name) {
    // As a signed char, a byte above 127 would be negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      legal += c;
    } else {
      // '$' is not in the legal set, so it is escaped as well ("$24"); this keeps an escape
      // distinct from the same text in a name.
      legal += '$';
      legal += kHex[byte >> 4];
      legal += kHex[byte & 15];
    }
  }
  return legal;
}

VcdWriter::VcdWriter(std::ostream& out, std::string_view date, std::string_view scope,
                     const std::vector<std::string>& names, const std::vector<extended>& initial)
    : out_(out), last_(initial) {
  out_ << "$date\n  " << date << "\n$end\n"
       << "$version\n  Veldor\n$end\n"
       << "$timescale 1 ns $end\n"
       << "$scope module " << VcdName(scope) << " $end\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    out_ << "$var real 64 " << VcdIdentifier(i) << ' ' << VcdName(names[i]) << " $end\n";
  }
  out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  for (std::size_t i = 0; i < initial.size(); ++i) Change(text_, i, initial[i]);
  Flush();
  out_ << "$end\n";
}

void VcdWriter::Iteration(int iteration, const std::vector<extended>& values) {
  bool stamped = false;
  for (std::size_t i = 0; i < values.size(); ++i) Write(iteration, i, values[i], &stamped);
  Flush();
}

void VcdWriter::IterationOf(int iteration, const std::vector<std::size_t>& candidates,
                            const std::vector<extended>& values) {
  bool stamped = false;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    Write(iteration, candidates[k], values[k], &stamped);
  }
  Flush();
}

void VcdWriter::Write(int iteration, std::size_t index, extended value, bool* stamped) {
  if (Same(value, last_[index])) return;
  if (!*stamped) {
    text_ += '#';
    text_ += std::to_string(iteration);
    text_ += '\n';
  }
  *stamped = true;
  last_time_ = iteration;
  last_[index] = value;
  Change(text_, index, value);
}

void VcdWriter::Flush() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

void VcdWriter::End(int iteration) {
  if (iteration > last_time_) out_ << '#' << iteration << '\n';
  last_time_ = iteration;
}

}  // namespace veldor
