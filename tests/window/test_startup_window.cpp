#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/image_decode.hpp"
#include "support/fresh_start_script.hpp"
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

// A window from launch, by keyboard alone: the title sequence, the main menu, a new game, the intro
// and the harbour's opening, drawn, to the harbour's open exits.
TEST(StartupWindow, TitleSequenceMainMenuAndANewGame) {
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vgtest::TempDir dir;
  const auto data = dir.path / "data";
  const std::string splash = (dir.path / "splash.png").string(), menu = (dir.path / "menu.png").string(),
                    harbour = (dir.path / "harbour.png").string();
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "script.txt", vgtest::freshStartScript(splash, menu, harbour)));
  auto run = vgtest::runBinary(
      dir, {"--windowed", "--data-dir", data.string(), "--script", (dir.path / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0) << run.err;
  for (const auto& shot : {splash, menu, harbour}) {
    auto bytes = eng::readWholeFile(shot);
    ASSERT_TRUE(bytes) << shot;
    EXPECT_TRUE(eng::decodeImage(*bytes)) << shot;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "ep1.txt"));
  EXPECT_EQ(run.err.find("Whoops"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Developer mode: "k" saves a picture of the room, "g" held one a frame, numbered afresh after each
// release.
TEST(StartupWindow, DeveloperPictureKeysSaveTheRoom) {
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vgtest::TempDir dir;
  const auto data = dir.path / "data";
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "script.txt",
                                   "wait-until input true 10000\n"
                                   "key down k\nkey up k\n"
                                   "key down g\nframes 2\nkey up g\n"
                                   "key down g\nkey up g\nquit\n"));
  auto run =
      vgtest::runBinary(dir, {"--windowed", "--dev", "--room", "1_tarnholm.citta.testLeak1", "--data-dir",
                              data.string(), "--script", (dir.path / "script.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"tmp.png", "gif/tmp1.png", "gif/tmp2.png", "gif/tmp3.png"}) {
    auto bytes = eng::readWholeFile(data / name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_TRUE(eng::decodeImage(*bytes)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(data / "gif/tmp4.png"));
}

}  // namespace
