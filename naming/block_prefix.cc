#include "naming/block_prefix.h"

#include <cctype>

#include "engine/codes.h"
#include "engine/neuron_name.h"

namespace veldor {
namespace {

constexpr std::string_view kRootMnemonic = "Mn";
constexpr std::string_view kDetachedHead = "dummy ";

bool IsMnemonicChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '?'; }
bool IsDigitChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string BlockPrefix(std::string_view mnemonic, std::int64_t number) {
  return CutName(std::string(mnemonic) + Int64ToText(number));
}

std::string RootPrefix(std::int64_t suffix) {
  return std::string(kRootMnemonic) + Int64ToText(suffix);
}

std::string DetachedName(std::string_view word) {
  return CutName(std::string(kDetachedHead) + std::string(word));
}

std::optional<PrefixParts> DecodeBlockPrefix(std::string_view name) {
  std::size_t letters = 0;
  while (letters < name.size() && IsMnemonicChar(name[letters])) ++letters;
  std::size_t digits = letters;
  while (digits < name.size() && IsDigitChar(name[digits])) ++digits;
  if (digits == letters) return std::nullopt;
  return PrefixParts{name.substr(0, letters), name.substr(0, digits)};
}

}  // namespace veldor
