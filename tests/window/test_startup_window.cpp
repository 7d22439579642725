#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/image_decode.hpp"
#include "support/run_binary.hpp"

namespace {

// The test pattern's checker colour, which nothing of the game draws.
bool showsChecker(const eng::DecodedImage& img) {
  for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    if (img.rgba[i] == 250 && img.rgba[i + 1] == 220 && img.rgba[i + 2] == 90) return true;
  return false;
}

TEST(StartupWindow, TheTestPatternShowsOnlyWhenAskedFor) {
  // The window's system libraries (dbus, Mesa) keep memory to the end; that is not ours to find.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  for (bool asked : {false, true}) {
    vgtest::TempDir dir;
    const std::string shot = (dir.path / "start.png").string();
    ASSERT_TRUE(eng::atomicWriteFile(dir.path / "script.txt", "frames 3\nscreenshot " + shot + "\nquit\n"));
    std::vector<std::string> args = {"--windowed", "--data-dir", (dir.path / "data").string(), "--script",
                                     (dir.path / "script.txt").string()};
    if (asked) args.push_back("--test-pattern");
    auto run = vgtest::runBinary(dir, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto bytes = eng::readWholeFile(shot);
    ASSERT_TRUE(bytes);
    auto img = eng::decodeImage(*bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(showsChecker(*img), asked);
  }
}

// A window from launch: the title sequence, the main menu and the play page are drawn, and the
// card starts a new game.
TEST(StartupWindow, TitleSequenceMainMenuAndANewGame) {
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vgtest::TempDir dir;
  const auto data = dir.path / "data";
  const std::string splash = (dir.path / "splash.png").string(), menu = (dir.path / "menu.png").string();
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "script.txt",
                                   "wait 7000\nscreenshot " + splash + "\nwait 7000\nscreenshot " + menu +
                                       "\npress e\nwait 1500\npress e\nwait 1500\nquit\n"));
  auto run = vgtest::runBinary(
      dir, {"--windowed", "--data-dir", data.string(), "--script", (dir.path / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& shot : {splash, menu}) {
    auto bytes = eng::readWholeFile(shot);
    ASSERT_TRUE(bytes) << shot;
    EXPECT_TRUE(eng::decodeImage(*bytes)) << shot;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "ep1.txt"));
  EXPECT_EQ(run.err.find("Whoops"), std::string::npos) << run.err;
}

}  // namespace
