// Every kind of name the naming library writes, read back by its decoder,
// and the names no decoder may take for a symbol.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "naming/block_prefix.h"
#include "naming/channel_names.h"
#include "naming/function_key.h"
#include "naming/lock_names.h"
#include "naming/random_source_names.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

TEST(SymbolKeyTest, EveryKeyItWritesItReadsBack) {
  const struct {
    SymbolKey symbol;
    const char* text;
  } cases[] = {
      {{SymbolKind::kVariable, ValueType::kInteger, "Mn0", "x"}, "VARIMn0:x"},
      {{SymbolKind::kVariable, ValueType::kReal, "SEQ1", "y"}, "VARRSEQ1:y"},
      {{SymbolKind::kVariable, ValueType::kBoolean, "PAR12", "b"}, "VARBPAR12:b"},
      {{SymbolKind::kVariable, ValueType::kChannel, "Mn0", "IN1"}, "VARCMn0:IN1"},
      {{SymbolKind::kVariable, ValueType::kGuard, "CHO3", "g"}, "VARGCHO3:g"},
      // A LOCK's scope starts with L, as a value parameter's mark does.
      {{SymbolKind::kVariable, ValueType::kInteger, "LCK2", "v"}, "VARILCK2:v"},
      {{SymbolKind::kVariable, ValueType::kInteger, "FI:f", "local"}, "VARIFI:f:local"},
      {{SymbolKind::kValueParameter, ValueType::kInteger, "FI:f", "a"}, "VARILFI:f:a"},
      {{SymbolKind::kReferenceParameter, ValueType::kReal, "FR:g", "b"}, "VARRVFR:g:b"},
      {{SymbolKind::kValueParameter, ValueType::kBoolean, "F_:p", "c"}, "VARBLF_:p:c"},
      {{SymbolKind::kReferenceParameter, ValueType::kGuard, "FB:h", "d"}, "VARGVFB:h:d"},
      {{SymbolKind::kException, ValueType::kOther, "Mn0", "oops"}, "VAREMn0:oops"},
      {{SymbolKind::kException, ValueType::kOther, "SEQ4", "e"}, "VARESEQ4:e"},
      {{SymbolKind::kConstant, ValueType::kInteger, "", "k"}, "CONI:k"},
      {{SymbolKind::kConstant, ValueType::kReal, "", "r"}, "CONR:r"},
      {{SymbolKind::kConstant, ValueType::kBoolean, "", "t"}, "CONB:t"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeSymbolKey(c.symbol), c.text);
    EXPECT_EQ(DecodeSymbolKey(c.text), c.symbol) << c.text;
    EXPECT_EQ(SymbolKindOfKey(c.text), c.symbol.kind) << c.text;
  }
}

TEST(SymbolKeyTest, TheSpecialisedEncodersAgreeWithTheRecord) {
  EXPECT_EQ(ExceptionKey("SEQ2", "e"), "VARESEQ2:e");
  EXPECT_EQ(ParameterKey("FI:f", ValueType::kInteger, false, "a"), "VARILFI:f:a");
  EXPECT_EQ(ParameterKey("FI:f", ValueType::kReal, true, "b"), "VARRVFI:f:b");
  // Parameters of other types get letters that no lookup tries.
  EXPECT_EQ(ParameterKey("FI:f", ValueType::kArray, false, "a"), "VARALFI:f:a");
  EXPECT_EQ(ParameterKey("FI:f", ValueType::kOther, true, "a"), "VAR?VFI:f:a");
  EXPECT_EQ(VariableKeyOfCode("IL", "FI:f", "a"), "VARILFI:f:a");
  EXPECT_EQ(ConstantKeyOfLetter("B", "t"), "CONB:t");
  EXPECT_TRUE(IsReferenceParameter("VARRVFI:f:b"));
  EXPECT_FALSE(IsReferenceParameter("VARILFI:f:a"));
  EXPECT_FALSE(IsReferenceParameter("VARIMn0:x"));
}

TEST(SymbolKeyTest, KeysAreCutTo24CharactersAndStillRead) {
  const SymbolKey long_name{SymbolKind::kVariable, ValueType::kReal, "Mn0",
                            "abcdefghijklmnopqrstuvwxyz"};
  const std::string key = EncodeSymbolKey(long_name);
  EXPECT_EQ(key, "VARRMn0:abcdefghijklmnop");
  SymbolKey cut = long_name;
  cut.name = "abcdefghijklmnop";
  EXPECT_EQ(DecodeSymbolKey(key), cut);
  // Cut inside an element's index: no longer a name.
  EXPECT_EQ(DecodeSymbolKey("VARIMn0:abcdefghijklmn[1"), std::nullopt);
}

TEST(SymbolKeyTest, NamesThatAreNoSymbolKeysAreRefused) {
  for (const char* name : {"", "VAR", "VARI", "VARI:x", "CONI", "CONI:", "CONIx:k",
                           "VARLlock", "VARLlock3d", "SEQ1Out", "VARIMn0:", "VARIMn0:1x",
                           "VARIMn0:a[]", "VARIMn0:a[x]", "VARxMn0:x", "FI:f"}) {
    EXPECT_EQ(DecodeSymbolKey(name), std::nullopt) << name;
  }
}

TEST(SymbolKeyTest, KeysGiveTheirTypeByTheFourthCharacter) {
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
  for (const auto& c : cases) EXPECT_EQ(ValueTypeOfKey(c.key), c.type) << c.key;
  EXPECT_EQ(DeclaredTypeOfKey("VARGMn0:g"), ValueType::kGuard);
  for (const char* word : {"bool", "int", "real", "cha"}) {
    const ValueType type = ValueTypeOfWord(word);
    const std::string key = "VAR" + std::string(KeyLetter(type)) + "Mn0:x";
    EXPECT_EQ(ValueTypeOfKey(key), type) << word;
  }
}

TEST(ElementNameTest, EveryElementItWritesItReadsBack) {
  const struct {
    const char* array;
    std::int64_t index;
    const char* text;
  } cases[] = {
      {"VARIMn0:a", 1, "VARIMn0:a[1]"},
      {"VARRSEQ12:table", 64, "VARRSEQ12:table[64]"},
      {"VARBMn0:flags", 1000, "VARBMn0:flags[1000]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ElementOf(c.array, c.index), c.text);
    EXPECT_EQ(DecodeElement(c.text), (ElementName{c.array, c.index})) << c.text;
    EXPECT_EQ(WithoutElement(c.text), c.array);
    // A cell of the element ("[2]3") belongs to the same array.
    EXPECT_EQ(ElementCellOf(c.text, 3), std::string(c.text) + "3");
    EXPECT_EQ(WithoutElement(ElementCellOf(c.text, 3)), c.array);
  }
  EXPECT_EQ(ElementOf("VARIMn0:abcdefghijklmn", 12), "VARIMn0:abcdefghijklmn[1");
  for (const char* name : {"VARIMn0:a", "VARIMn0:a[1]3", "VARIMn0:a[]", "VARIMn0:a[x]"}) {
    EXPECT_EQ(DecodeElement(name), std::nullopt) << name;
  }
}

TEST(FunctionKeyTest, EveryKeyItWritesItReadsBack) {
  const struct {
    ValueType result;
    const char* key;
    std::optional<ValueType> read;
    bool returns_value;
  } cases[] = {
      {ValueType::kInteger, "FI:f", ValueType::kInteger, true},
      {ValueType::kReal, "FR:f", ValueType::kReal, true},
      {ValueType::kBoolean, "FB:f", ValueType::kBoolean, true},
      {ValueType::kNil, "F_:f", std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FunctionKey("f", c.result), c.key);
    EXPECT_EQ(FunctionResult(c.key), c.read) << c.key;
    EXPECT_EQ(ReturnsValue(c.key), c.returns_value) << c.key;
    EXPECT_TRUE(IsFunctionKey(c.key)) << c.key;
    EXPECT_TRUE(IsFunctionKey(Out(c.key))) << c.key;
  }
  EXPECT_EQ(FunctionKey("f", ValueType::kChannel), "");
  EXPECT_EQ(FunctionKeysOf("g"), (std::array<std::string, 4>{"FR:g", "FI:g", "FB:g", "F_:g"}));
  EXPECT_EQ(FunctionKey("abcdefghijklmnopqrstuvwxyz", ValueType::kReal),
            "FR:abcdefghijklmnopqrstu");
  EXPECT_FALSE(IsFunctionKey("FOO1"));
}

TEST(ChannelNameTest, EveryChannelItWritesItReadsBack) {
  const struct {
    ChannelDirection direction;
    std::int64_t k;
    const char* name;
    const char* key;
    const char* flag;
  } cases[] = {
      {ChannelDirection::kIn, 1, "IN1", "VARCMn0:IN1", "VARCMn0:IN1Flg"},
      {ChannelDirection::kIn, 64, "IN64", "VARCMn0:IN64", "VARCMn0:IN64Flg"},
      {ChannelDirection::kOut, 2, "OUT2", "VARCMn0:OUT2", "VARCMn0:OUT2Flg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelName(c.direction, c.k), c.name);
    EXPECT_EQ(DecodeChannelName(c.name), (ChannelNumber{c.direction, c.k})) << c.name;
    EXPECT_EQ(ChannelKey("Mn0", c.direction, c.k), c.key);
    EXPECT_EQ(ChannelFlag("Mn0", c.direction, c.k), c.flag);
    EXPECT_EQ(KeyOfFlag(c.flag), c.key);
    const std::optional<SymbolKey> symbol = DecodeSymbolKey(c.key);
    ASSERT_TRUE(symbol.has_value()) << c.key;
    EXPECT_EQ(symbol->type, ValueType::kChannel);
    EXPECT_EQ(DecodeChannelName(symbol->name), (ChannelNumber{c.direction, c.k}));
  }
  // The flag of a channel whose key fills the 24 characters loses its end.
  EXPECT_EQ(ChannelFlag("Mn-1234567890", ChannelDirection::kIn, 64), "VARCMn-1234567890:IN64Fl");
  for (const char* name : {"IN", "OUT", "INx", "x", "IN1a"}) {
    EXPECT_EQ(DecodeChannelName(name), std::nullopt) << name;
  }
}

TEST(LockNameTest, RingNamesAreKnownAsSuch) {
  const std::string ring = LockCounterOf("printer");
  EXPECT_EQ(ring, "VARLprinter");
  EXPECT_EQ(RingSlotOf(ring, 0), "VARLprinter0");
  EXPECT_EQ(RingSlotDelayOf(ring, 3), "VARLprinter3d");
  for (const std::string& name : {ring, RingSlotOf(ring, 0), RingSlotDelayOf(ring, 3)}) {
    EXPECT_TRUE(IsLockRingName(name)) << name;
    EXPECT_EQ(DecodeSymbolKey(name), std::nullopt) << name;
  }
  EXPECT_FALSE(IsLockRingName("VARIMn0:x"));
}

TEST(RoleTest, EveryRoleItWritesItReadsBack) {
  const struct {
    std::string name;
    const char* suffix;
  } cases[] = {
      {In("SEQ1"), "In"},          {Out("SEQ1"), "Out"},       {ResetOf("SEQ1"), "Reset"},
      {RetryOf("SEQ1"), "Retry"},  {AbortOf("SEQ1"), "Abort"}, {ReslOf("SEQ1"), "Resl"},
      {DRetOf("SEQ1"), "dRet"},    {DAbrOf("SEQ1"), "dAbr"},   {WaitOf("SEQ1"), "Wait"},
      {LatchOf("SEQ1", 2), "WPr2"}, {EntryCounterOf("SEQ1"), "dIn"},
      {EntryOf("SEQ1", 3), "IN3"}, {FlagOf("SEQ1"), "Flg"},    {RoleOf("SEQ1", "dV"), "dV"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name, "SEQ1" + std::string(c.suffix));
    EXPECT_EQ(PrefixOfRole(c.name, c.suffix), "SEQ1") << c.name;
  }
  for (Role role : {Role::kIn, Role::kOut, Role::kReset, Role::kRetry, Role::kAbort, Role::kResl,
                    Role::kDRet, Role::kDAbr, Role::kWait, Role::kEntryCounter, Role::kFlag}) {
    const std::string name = RoleName("SEQ1", role);
    EXPECT_EQ(DecodeRole(name), (BlockRole{"SEQ1", role})) << name;
  }
  EXPECT_EQ(DecodeRole("SEQ1WPr2"), std::nullopt);
  EXPECT_EQ(DecodeRole("In"), std::nullopt);
  EXPECT_EQ(PrefixOfRole("Out", "Out"), std::nullopt);
  EXPECT_EQ(PrefixOfRole("SEQ1In", "Out"), std::nullopt);
  // Cut to 24 characters: a prefix of 22 keeps two of the suffix.
  EXPECT_EQ(ResetOf("ABCDEFGHIJKLMNOPQRSTUV"), "ABCDEFGHIJKLMNOPQRSTUVRe");
}

TEST(BlockPrefixTest, EveryPrefixItWritesItReadsBack) {
  const struct {
    const char* mnemonic;
    std::int64_t number;
    const char* prefix;
  } cases[] = {
      {"SKIP", 1, "SKIP1"}, {"SEQ", 12, "SEQ12"}, {"V?", 3, "V?3"},
      {"RSET", 7, "RSET7"}, {"LT", 1, "LT1"},
  };
  for (const auto& c : cases) {
    const std::string prefix = BlockPrefix(c.mnemonic, c.number);
    EXPECT_EQ(prefix, c.prefix);
    for (const std::string& name : {prefix, Out(prefix), LatchOf(prefix, 2), EntryOf(prefix, 3)}) {
      const std::optional<PrefixParts> parts = DecodeBlockPrefix(name);
      ASSERT_TRUE(parts.has_value()) << name;
      EXPECT_EQ(parts->mnemonic, c.mnemonic) << name;
      EXPECT_EQ(parts->prefix, c.prefix) << name;
    }
  }
  EXPECT_EQ(RootPrefix(0), "Mn0");
  EXPECT_EQ(RootPrefix(10), "Mn10");
  EXPECT_EQ(DecodeBlockPrefix(In(RootPrefix(10)))->prefix, "Mn10");
  // A negative suffix has no digit right after the letters.
  EXPECT_EQ(DecodeBlockPrefix(RootPrefix(-3)), std::nullopt);
  EXPECT_EQ(DetachedName("if"), "dummy if");
  for (const char* name : {"", "SEQ", "dummy if", "GuessR"}) {
    EXPECT_EQ(DecodeBlockPrefix(name), std::nullopt) << name;
  }
}

TEST(RandomSourceNameTest, TheThreeNamesAreKnown) {
  for (const char* name : {kRandomReal, kRandomMiddle, kRandomBoolean}) {
    EXPECT_TRUE(IsRandomSourceName(name)) << name;
  }
  EXPECT_FALSE(IsRandomSourceName("Guess"));
  EXPECT_FALSE(IsRandomSourceName("GuessRIn"));
}

}  // namespace
}  // namespace veldor
