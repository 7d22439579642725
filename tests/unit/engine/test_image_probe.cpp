// The natural-size probe: sizes from PNG and JPEG headers, other formats and far JPEG headers from
// the whole file, missing files remembered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/render/image_decode.hpp"
#include "support/test_game.hpp"

namespace {

// A JPEG's markers up to its frame header, behind an application segment of `appBytes`: enough for
// the probe, never decoded.
std::string jpegHeader(int w, int h, std::size_t appBytes) {
  std::string s = "\xFF\xD8";
  s += "\xFF\xE1";
  s += char((appBytes + 2) >> 8);
  s += char((appBytes + 2) & 0xFF);
  s += std::string(appBytes, '\0');
  s += "\xFF\xC0";
  s += std::string("\x00\x11\x08", 3);
  s += char(h >> 8);
  s += char(h & 0xFF);
  s += char(w >> 8);
  s += char(w & 0xFF);
  s += std::string(16, '\0');
  return s;
}

TEST(ImageProbe, SizesFromHeadersAndWholeFiles) {
  vgtest::TempDir dir;
  std::vector<std::uint8_t> px(std::size_t(30 * 20) * 4, 200);
  ASSERT_TRUE(eng::writePng((dir.path / "a.png").string(), 30, 20, px.data()));
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "near.jpg", jpegHeader(640, 480, 100)));
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "far.jpg", jpegHeader(800, 600, 20000)));
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "junk.png", std::string(5000, 'x')));
  eng::Resources res;
  ASSERT_TRUE(res.mountFolder(dir.path.string()));
  eng::ImageSizeCache probe(res);
  using Size = std::optional<std::pair<float, float>>;
  const std::pair<const char*, Size> cases[] = {{"a.png", std::pair{30.0f, 20.0f}},
                                                {"near.jpg", std::pair{640.0f, 480.0f}},
                                                {"far.jpg", std::pair{800.0f, 600.0f}},
                                                {"junk.png", std::nullopt},
                                                {"missing.png", std::nullopt}};
  for (const auto& [path, want] : cases) EXPECT_EQ(probe.size(path), want) << path;
  // Remembered: gone from the folder, still known.
  std::filesystem::remove(dir.path / "a.png");
  EXPECT_EQ(probe.size("a.png"), (Size{std::pair{30.0f, 20.0f}}));
}

}  // namespace
