/*
 * Checks base64 coding and the JSON helpers at the points where input may be damaged or out of
 * range. The base64 tests go both ways over known pairs and all byte values, then feed in
 * malformed text. The JSON tests expect bad or too deeply nested text to give an empty result, and
 * whole numbers to be converted only when they fit the caller's range. Most cases sit in tables
 * whose loops print the offending text on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/core/json.hpp"
#include "engine/core/json_numbers.hpp"

namespace {

TEST(Base64, KnownVectorsRoundTrip) {
  struct Case {
    std::string plain, coded;
  };
  // The last case states its length, 4, because a plain C string would end at its leading zero
  // byte. Its coded form also covers both '+' and '/'.
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe\x01", 4), "AP/+AQ=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::base64Encode(c.plain), c.coded);
    auto back = eng::base64Decode(c.coded);
    ASSERT_TRUE(back) << c.coded;
    EXPECT_EQ(*back, c.plain);
  }
}

TEST(Base64, AllByteValuesRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  // Dropping 0 to 4 leading bytes gives lengths 256 down to 252, so all three remainders modulo 3,
  // and with them each padding form, are met.
  for (std::size_t n = 0; n < 5; ++n) {
    std::string s = all.substr(n);
    EXPECT_EQ(eng::base64Decode(eng::base64Encode(s)), s);
  }
}

TEST(Base64, RejectsMalformedText) {
  // The cases cover lengths that are no multiple of four, a character outside the alphabet,
  // padding that comes too early or in mid-text, and white space.
  const char* bad[] = {"Zg=", "Zm9", "Zm9v!A==", "Z===", "=Zg=", "Zg==Zm8=", "Zm=v", "Zm 9v", "Zg\n=="};
  for (const char* b : bad) EXPECT_FALSE(eng::base64Decode(b)) << b;
}

TEST(Json, ParseFailsQuietlyOnBadText) {
  EXPECT_FALSE(eng::parseJson("{\"a\": }"));
  EXPECT_FALSE(eng::parseJson(""));
  // The keys are deliberately out of alphabetical order: a map that sorts its keys would put "a"
  // first.
  auto ok = eng::parseJson(R"({"b": 1, "a": [true]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->begin().key(), "b");  // key order is kept
}

std::string nested(int levels, char open, char close) {
  return std::string(std::size_t(levels), open) + std::string(std::size_t(levels), close);
}

TEST(Json, NestingPastTheLimitIsDamaged) {
  // A copy or a write of 100,000 levels overflowed the stack: such a text never becomes a value.
  for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
    // An object level needs a key and a value, so n = 2 gives {"a":{"a":1}}, while arrays can
    // simply nest empty.
    auto objects = [&](int n) {
      if (open == '[') return nested(n, '[', ']');
      std::string s;
      for (int i = 0; i < n; ++i) s += "{\"a\":";
      return s + "1" + std::string(std::size_t(n), '}');
    };
    EXPECT_TRUE(eng::parseJson(objects(eng::kMaxJsonDepth))) << open;
    EXPECT_FALSE(eng::parseJson(objects(eng::kMaxJsonDepth + 1))) << open;
    EXPECT_FALSE(eng::parseJson(objects(100000))) << open;
    (void)close;
  }
  EXPECT_FALSE(eng::parseJson(std::string(100000, '[')));  // and never closed
  // Valid JSON grammar, but the number is too large for a double, so the whole text is refused.
  EXPECT_FALSE(eng::parseJson("[1e999]"));
  EXPECT_FALSE(eng::parseJson("[NaN]"));
}

TEST(Json, WholeNumbersAreRangeCheckedBeforeTheyAreConverted) {
  using eng::Fraction;
  struct Case {
    const char* text;
    std::int64_t lo, hi;
    std::optional<std::int64_t> truncated, refused;  // the result under each fraction rule
  };
  // Truncation comes before the range check: 10.5 in 0..10 becomes 10 and passes. 9.3e18 lies just
  // above the largest int64, about 9.22e18, where a plain cast would be undefined behaviour.
  // Strings, booleans and null are not converted at all.
  const Case cases[] = {
      {"42", 0, 100, 42, 42},
      {"-7", -10, 10, -7, -7},
      {"3.0", 0, 10, 3, 3},
      {"2.9", 0, 10, 2, std::nullopt},
      {"-2.9", -10, 10, -2, std::nullopt},
      {"10.5", 0, 10, 10, std::nullopt},
      {"101", 0, 100, std::nullopt, std::nullopt},
      {"-9223372036854775808", INT64_MIN + 1, INT64_MAX, std::nullopt, std::nullopt},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN, INT64_MIN},
      {"18446744073709551615", 0, INT64_MAX, std::nullopt, std::nullopt},
      {"5", -10, -1, std::nullopt, std::nullopt},
      {"1e19", INT64_MIN, INT64_MAX, std::nullopt, std::nullopt},
      {"9.3e18", INT64_MIN, INT64_MAX, std::nullopt, std::nullopt},
      {"1e300", INT32_MIN, INT32_MAX, std::nullopt, std::nullopt},
      {"-1e300", INT32_MIN, INT32_MAX, std::nullopt, std::nullopt},
      {"\"5\"", 0, 10, std::nullopt, std::nullopt},
      {"true", 0, 10, std::nullopt, std::nullopt},
      {"null", 0, 10, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto v = eng::parseJson(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(eng::wholeNumberIn(*v, c.lo, c.hi, Fraction::truncate), c.truncated)
        << c.text << " in " << c.lo << ".." << c.hi;
    // With no rule given, a number with a fraction is refused, though 3.0 still counts as whole.
    EXPECT_EQ(eng::wholeNumberIn(*v, c.lo, c.hi), c.refused) << c.text << " in " << c.lo << ".." << c.hi;
  }
}

}  // namespace
