/*
 * Checks the type conversions against literal keys and words, and against each other by going from
 * word to type to key and back.
 */
#include "symbols/value_type.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(ValueTypeTest, KeysGiveTheirTypeByTheFourthCharacter) {
  const struct {
    const char* key;
    std::optional<ValueType> type;
  } cases[] = {
      {"VARBSEQ3:z", ValueType::kBoolean}, {"VARIMn0:x", ValueType::kInteger},
      {"VARRSEQ1:y", ValueType::kReal},    {"VARCMn0:IN1", ValueType::kChannel},
      {"VARILFI:f:a", ValueType::kInteger}, {"VARRVFI:f:b", ValueType::kReal},
      {"CONB:t", ValueType::kBoolean},     {"CONI:k", ValueType::kInteger},
      {"CONR:r", ValueType::kReal},        {"VAREMn0:e", std::nullopt},
      {"VARGMn0:g", std::nullopt},         {"VAR", std::nullopt},
      {"", std::nullopt},
  };
  // The table mixes one-letter and two-letter kinds, variables and constants, and ends with keys
  // too short to have a fourth character.
  for (const auto& c : cases) EXPECT_EQ(ValueTypeOfKey(c.key), c.type) << c.key;
}

TEST(ValueTypeTest, WordsAndLettersMeetInKeys) {
  // "guard" is left out because its key letter "G" does not lead back to a type.
  for (const char* word : {"bool", "int", "real", "cha"}) {
    const ValueType type = ValueTypeOfWord(word);
    const std::string key = "VAR" + std::string(KeyLetter(type)) + "Mn0:x";
    EXPECT_EQ(ValueTypeOfKey(key), type) << word;
    EXPECT_TRUE(IsScalarType(type)) << word;
  }
  // The empty word survives the round trip because it maps to kOther, whose word is empty;
  // "myType" also maps to kOther and would come back as "".
  for (const char* word : {"bool", "int", "real", "cha", "guard", "array", "none", ""}) {
    EXPECT_EQ(TypeWord(ValueTypeOfWord(word)), word);
  }
  EXPECT_EQ(KeyLetter(ValueTypeOfWord("guard")), "G");
  EXPECT_EQ(ValueTypeOfWord("array"), ValueType::kArray);
  EXPECT_EQ(ValueTypeOfWord("none"), ValueType::kNil);
  EXPECT_EQ(ValueTypeOfWord("myType"), ValueType::kOther);
  EXPECT_EQ(ValueTypeOfWord(""), ValueType::kOther);
  EXPECT_FALSE(IsScalarType(ValueType::kArray));
}

}  // namespace
}  // namespace veldor
