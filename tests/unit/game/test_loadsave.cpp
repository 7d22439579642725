/*
 * Writes JSON records through the game's loadsave and reads them back, from the documents folder
 * by default or from the resource folder. A record is stored as one line, indented in developer
 * mode, or wrapped as "#" followed by base64, and loading tells these forms apart by itself.
 * Failures come back as false, an empty result or a file status, with the reason on the console.
 * The later tests cover what happens to files that cannot be used: damaged saves are moved aside
 * under numbered names, and temporary files of ended runs are removed at start.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

using vgtest::devOptions;
using vgtest::readRaw;
using vgtest::writeRaw;

using vg::Folder;
using vg::Json;

// Mixes integers, a nested object, an array of objects, text outside ASCII and a fraction. 0.25 is
// exact in binary, so the loaded record can be compared with plain equality.
Json sampleRecord() {
  return Json{{"currentSceneIdx", 16},
              {"allItems", {{"sos", 1}, {"retino", 2}}},
              {"goals", Json::array({{{"id", 7001}, {"done", false}}})},
              {"label", "Čeština 中文"},
              {"ratio", 0.25}};
}

TEST(LoadSave, RoundTripsOfPlainPrettyAndWrappedFiles) {
  struct Case {
    bool dev, wrap;
    char first;
    bool multiline;
  };
  // Wrapping wins over developer mode: the fourth case starts with '#' and has no line break,
  // although developer mode alone would indent the record.
  for (const auto& c : std::vector<Case>{{false, false, '{', false},
                                         {true, false, '{', true},
                                         {false, true, '#', false},
                                         {true, true, '#', false}}) {
    vgtest::TestGame tg(devOptions(c.dev));
    const Json rec = sampleRecord();
    ASSERT_TRUE(tg.game.loadsave.save(rec, "rec.txt", Folder::documents, c.wrap));
    const std::string raw = readRaw(tg.data.path / "rec.txt");
    // front() on an empty string is undefined, so the test stops here if nothing was written.
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.front(), c.first) << "dev " << c.dev << " wrap " << c.wrap;
    EXPECT_EQ(raw.find('\n') != std::string::npos, c.multiline) << "dev " << c.dev << " wrap " << c.wrap;
    auto back = tg.game.loadsave.load("rec.txt");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, rec);
  }
}

TEST(LoadSave, DeviceAndDeveloperFilesReadEachOther) {
  vgtest::TestGame device;
  // A second game on the same engine, so both use one documents folder and differ only in their
  // options.
  vg::Game dev(device.engine, devOptions());
  const Json rec = sampleRecord();
  ASSERT_TRUE(dev.loadsave.save(rec, "pretty.txt"));
  ASSERT_TRUE(device.game.loadsave.save(rec, "wrapped.txt", Folder::documents, true));
  EXPECT_EQ(device.game.loadsave.load("pretty.txt"), rec);
  EXPECT_EQ(dev.loadsave.load("wrapped.txt"), rec);
}

// Editors leave a newline, or more blanks, around a wrapped save.
TEST(LoadSave, BlanksAroundAWrappedSaveAreIgnored) {
  vgtest::TestGame tg;
  const Json rec = sampleRecord();
  const std::string wrapped = vg::puppa(rec.dump());
  for (const std::string& text : {wrapped + "\n", wrapped + "\r\n", "\n  " + wrapped + " \t\n\n"}) {
    writeRaw(tg.data.path / "ep1.txt", text);
    EXPECT_EQ(tg.game.loadsave.load("ep1.txt"), rec) << text;
  }
  EXPECT_FALSE(tg.game.console.saw("bad wrapping"));
  // With the blanks trimmed, "#%%%" remains, and what follows the mark is still not base64.
  EXPECT_FALSE(vg::spuppa(" #%%%\n").has_value()) << "blanks do not make bad wrapping good";
}

TEST(LoadSave, DamagedTextsLoadAsNothing) {
  vgtest::TestGame tg;
  struct Case {
    std::string text;
    vg::FileStatus status;
  };
  const std::vector<Case> cases = {
      {"#", vg::FileStatus::damaged},  // decodes to "", not JSON
      {"#@@@not base64", vg::FileStatus::damaged},
      {"#" + eng::base64Encode("{broken"), vg::FileStatus::damaged},
      {"{\"a\":", vg::FileStatus::damaged},
      {"", vg::FileStatus::damaged},
  };
  for (const auto& c : cases) {
    writeRaw(tg.data.path / "f.txt", c.text);
    EXPECT_FALSE(tg.game.loadsave.load("f.txt").has_value()) << c.text;
    // load only says that there is no value; loadChecked says why. An empty file counts as
    // damaged, and missing is kept for a name with no file behind it.
    EXPECT_EQ(tg.game.loadsave.loadChecked("f.txt").status, c.status) << c.text;
  }
  EXPECT_EQ(tg.game.loadsave.loadChecked("absent.txt").status, vg::FileStatus::missing);

  // Any JSON value loads as itself; callers decide what a record must be.
  writeRaw(tg.data.path / "n.txt", "42");
  EXPECT_EQ(tg.game.loadsave.load("n.txt"), Json(42));

  // An empty text wraps to the bare mark and unwraps to an empty string, which is a result and not
  // a failure. Text without the mark passes through unchanged, which is how plain files load by
  // the same path.
  EXPECT_EQ(vg::puppa(""), "#");
  EXPECT_EQ(vg::spuppa("#"), std::string());
  EXPECT_EQ(vg::spuppa("{\"a\":1}"), std::string("{\"a\":1}"));
  EXPECT_FALSE(vg::spuppa("#%%%").has_value());
}

TEST(LoadSave, UnsafeNamesAndFailedWritesAreReported) {
  vgtest::TestGame tg;
  auto& ls = tg.game.loadsave;
  // A name that climbs out of its folder is refused for saving and for loading alike, and nothing
  // may appear in the parent folder.
  EXPECT_FALSE(ls.save(Json::object(), "../escape.txt"));
  EXPECT_FALSE(std::filesystem::exists(tg.data.path.parent_path() / "escape.txt"));
  EXPECT_FALSE(ls.load("../escape.txt").has_value());
  EXPECT_TRUE(tg.game.console.saw("WARNING: File path invalid for: ../escape.txt"));

  // A folder in the file's place cannot be replaced: the write fails and says so.
  std::filesystem::create_directories(tg.data.path / "blocked.txt" / "inside");
  // Clears the path warnings of the steps above, so the error seen next belongs to this write.
  tg.game.console.clear();
  EXPECT_FALSE(ls.save(Json{{"a", 1}}, "blocked.txt"));
  EXPECT_TRUE(tg.game.console.saw("File error"));
  EXPECT_TRUE(std::filesystem::is_directory(tg.data.path / "blocked.txt" / "inside"));
}

TEST(LoadSave, ResourceFolderFiles) {
  // Both folders are declared before the engine, so they are destroyed after it.
  vgtest::TempDir data, res;
  eng::Engine engine(vgtest::headlessConfig(data.path, res.path.string()));
  vg::Game game(engine, devOptions());
  const Json vars = {{"purchasedEpisodes", {1}}, {"isAudioEmbedded", false}};
  ASSERT_TRUE(game.loadsave.save(vars, "buildVars.json", Folder::resources));
  EXPECT_TRUE(std::filesystem::exists(res.path / "buildVars.json"));
  EXPECT_EQ(game.loadsave.load("buildVars.json", Folder::resources), vars);
  EXPECT_FALSE(game.loadsave.load("buildVars.json").has_value()) << "not in the documents folder";
  EXPECT_FALSE(game.loadsave.save(vars, "../out.json", Folder::resources));

  // A damaged data file of the game is named on the console.
  writeRaw(res.path / "standins.json", "{\"default\": [40, ");
  EXPECT_FALSE(game.loadsave.load("standins.json", Folder::resources));
  EXPECT_TRUE(game.console.saw("damaged file standins.json: not JSON, or nested too deep"));
}

TEST(LoadSave, KeepAsideKeepsTheEarlierCopies) {
  vgtest::TestGame tg;
  // The newest copy has no number: k = 0 gives ep1.txt.bad, and k = 2 gives ep1.txt.bad.2.
  auto bad = [&](int k) {
    return tg.data.path / ("ep1.txt.bad" + (k == 0 ? std::string() : "." + std::to_string(k)));
  };
  writeRaw(tg.data.path / "ep1.txt.bad", "older");
  // Each round writes a new damaged save and moves it aside, which pushes the earlier copies one
  // number up. Two rounds more than the limit make sure that copies fall off the end.
  for (int n = 1; n <= vg::kBadCopiesKept + 2; ++n) {
    writeRaw(tg.data.path / "ep1.txt", "#" + std::to_string(n));
    ASSERT_TRUE(tg.game.loadsave.keepAside("ep1.txt"));
    EXPECT_FALSE(std::filesystem::exists(tg.data.path / "ep1.txt"));
    EXPECT_EQ(readRaw(bad(0)), "#" + std::to_string(n)) << "the newest is .bad";
  }
  // The newest kBadCopiesKept stay, newest first; "older" and "#1" went.
  for (int k = 0; k < vg::kBadCopiesKept; ++k)
    EXPECT_EQ(readRaw(bad(k)), "#" + std::to_string(vg::kBadCopiesKept + 2 - k)) << k;
  EXPECT_FALSE(std::filesystem::exists(bad(vg::kBadCopiesKept)));
  const std::string oldest = "ep1.txt.bad." + std::to_string(vg::kBadCopiesKept - 1);
  EXPECT_TRUE(tg.game.console.saw("damaged save ep1.txt kept aside as ep1.txt.bad; the oldest copy, " +
                                  oldest + ", was dropped"));
  const auto& lines = tg.game.console.lines();
  // The limit plus 2 numbered saves and "older" are three more than can stay, so three rounds drop
  // a copy: "older", "#1" and "#2". The rounds before the limit is reached must not mention a
  // drop.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("was dropped") != std::string::npos; }),
            3)
      << "named only when a copy went";
}

TEST(LoadSave, FileErrorsSayTheSystemsReason) {
  vgtest::TestGame tg;
  auto& ls = tg.game.loadsave;
  std::filesystem::create_directories(tg.data.path / "settings.txt" / "inside");
  // The name exists but cannot be read as a file, so it must not be taken for a first run with no
  // save.
  EXPECT_EQ(ls.loadChecked("settings.txt").status, vg::FileStatus::damaged) << "a folder is no missing file";
  EXPECT_TRUE(tg.game.console.saw("File error: settings.txt: Is a directory"));
  EXPECT_FALSE(ls.loadText("settings.txt"));
  EXPECT_FALSE(ls.save(Json::object(), "settings.txt"));
  EXPECT_TRUE(tg.game.console.saw("File error: cannot write settings.txt: Is a directory"));
  EXPECT_EQ(ls.loadChecked("absent.txt").status, vg::FileStatus::missing);
  EXPECT_TRUE(tg.game.console.saw("File error: absent.txt: No such file or directory"));
}

TEST(LoadSave, StaleTemporaryFilesGoAtStart) {
  vgtest::TestGame tg;
  // The temporary names carry a process id. A child that has exited and been waited for gives an
  // id with no process behind it; without the wait it would linger as a zombie and its id would
  // still look alive.
  pid_t dead = ::fork();
  // _exit skips the exit handlers and the buffered output that the child copied from the test
  // program.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  for (int n = 0; n < 9; ++n)
    writeRaw(tg.data.path / (".ep1.txt.tmp" + std::to_string(dead) + "-" + std::to_string(n)), "{");
  // The files must be in place before this call, since the clearing is part of starting.
  tg.game.start();
  tg.engine.runFor(100);
  EXPECT_TRUE(tg.game.console.saw("removed 9 unfinished temporary files"));
  for (const auto& e : std::filesystem::directory_iterator(tg.data.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
