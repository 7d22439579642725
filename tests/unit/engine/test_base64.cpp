#include <gtest/gtest.h>

#include "engine/core/json.hpp"

namespace {

TEST(Base64, KnownVectorsRoundTrip) {
  struct Case {
    std::string plain, coded;
  };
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
  for (std::size_t n = 0; n < 5; ++n) {
    std::string s = all.substr(n);
    EXPECT_EQ(eng::base64Decode(eng::base64Encode(s)), s);
  }
}

TEST(Base64, RejectsMalformedText) {
  const char* bad[] = {"Zg=", "Zm9", "Zm9v!A==", "Z===", "=Zg=", "Zg==Zm8=", "Zm=v", "Zm 9v", "Zg\n=="};
  for (const char* b : bad) EXPECT_FALSE(eng::base64Decode(b)) << b;
}

TEST(Json, ParseFailsQuietlyOnBadText) {
  EXPECT_FALSE(eng::parseJson("{\"a\": }"));
  EXPECT_FALSE(eng::parseJson(""));
  auto ok = eng::parseJson(R"({"b": 1, "a": [true]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->begin().key(), "b");  // key order is kept
}

}  // namespace
