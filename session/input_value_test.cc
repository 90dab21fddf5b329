#include "session/input_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/codes.h"

namespace veldor {
namespace {

TEST(ReadInputValueTest, EncodesTypedValuesAndKeepsPlainNumbers) {
  struct Case {
    const char* text;
    char separator;
    extended activation;
  } cases[] = {
      // A plain number is the activation itself, in the regional format.
      {"0.5000000000021", '.', 0.5000000000021L},
      {"0,25", ',', 0.25L},
      {"-3", '.', -3.0L},
      // Integers: n / 10^13 + 0.5.
      {"int:42", '.', CodeInt(42)},
      {"int:-1", '.', CodeInt(-1)},
      {"int:+7", '.', CodeInt(7)},
      {"int:0", '.', 0.5L},
      {"int:5000000000000", '.', 1.0L},
      {"int:-5000000000000", '.', 0.0L},
      {" int: 42 ", '.', CodeInt(42)},
      // Reals: (r + 10^7) / (2 * 10^7), in the regional format.
      {"real:2.5", '.', CodeReal(2.5L)},
      {"real:2,5", ',', CodeReal(2.5L)},
      {"real:-1e3", '.', CodeReal(-1000.0L)},
      {"real:3", '.', 0.50000015L},
      {"real:10000000", '.', 1.0L},
      {"real:-1e7", '.', 0.0L},
      // Booleans: 1 or 0.
      {"bool:true", '.', 1.0L},
      {"bool:false", '.', 0.0L},
      // The type and the truth words in any case.
      {"INT:42", '.', CodeInt(42)},
      {"Real:2.5", '.', CodeReal(2.5L)},
      {"bOOl:TRUE", '.', 1.0L},
      {"BOOL:False", '.', 0.0L},
  };
  for (const Case& c : cases) {
    const InputValueReading reading = ReadInputValue(c.text, c.separator);
    EXPECT_EQ(reading.activation, std::optional<extended>(c.activation)) << c.text;
    EXPECT_EQ(reading.error, "") << c.text;
  }
}

TEST(ReadInputValueTest, SaysWhyATextIsNoValue) {
  struct Case {
    const char* text;
    char separator;
    const char* error;
  } cases[] = {
      {"abc", '.', "'abc' is not a number"},
      {"", '.', "'' is not a number"},
      {"0.5", ',', "'0.5' is not a number"},
      {"int:4.5", '.', "'4.5' is not a whole number"},
      {"int:", '.', "nothing follows 'int:'"},
      {"int:  ", '.', "nothing follows 'int:'"},
      {"int:+-5", '.', "'+-5' is not a whole number"},
      {"int:0x10", '.', "'0x10' is not a whole number"},
      {"int:1e3", '.', "'1e3' is not a whole number"},
      {"int:5000000000001", '.',
       "the integer 5000000000001 is out of range: integers run from "
       "-5000000000000 to 5000000000000"},
      {"int:-99999999999999999999", '.',
       "the integer -99999999999999999999 is out of range: integers run from "
       "-5000000000000 to 5000000000000"},
      {"real:abc", '.', "'abc' is not a number"},
      {"real:2.5", ',', "'2.5' is not a number"},
      {"REAL:", '.', "nothing follows 'REAL:'"},
      {"real:1e7.5", '.', "'1e7.5' is not a number"},
      {"real:10000000.5", '.',
       "the real 10000000.5 is out of range: reals run from -10000000 to 10000000"},
      {"real:-2e7", '.',
       "the real -2e7 is out of range: reals run from -10000000 to 10000000"},
      {"real:1e99999", '.',
       "the real 1e99999 is out of range: reals run from -10000000 to 10000000"},
      {"bool:maybe", '.', "'maybe' is neither true nor false"},
      {"bool:1", '.', "'1' is neither true nor false"},
      {"bool:", '.', "nothing follows 'bool:'"},
      {"float:2", '.', "'float' is not a value type; write int:, real: or bool:"},
      {":42", '.', "'' is not a value type; write int:, real: or bool:"},
      {"int:4:2", '.', "'4:2' is not a whole number"},
  };
  for (const Case& c : cases) {
    const InputValueReading reading = ReadInputValue(c.text, c.separator);
    EXPECT_EQ(reading.activation, std::nullopt) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

TEST(ReadInputValueTest, AColonMarksATypedValue) {
  EXPECT_TRUE(IsTypedInputValue("int:42"));
  EXPECT_TRUE(IsTypedInputValue("what:ever"));
  EXPECT_FALSE(IsTypedInputValue("0.5000000000042"));
  EXPECT_FALSE(IsTypedInputValue("int42"));
}

}  // namespace
}  // namespace veldor
