#include "symbols/value_type.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(ValueTypeTest, WordsAndLettersAreInverse) {
  for (const char* word : {"bool", "int", "real", "cha"}) {
    const ValueType type = ValueTypeOfWord(word);
    EXPECT_TRUE(IsScalarType(type)) << word;
  }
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
