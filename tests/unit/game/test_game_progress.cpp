/*
 * Checks how the player's records go to disk and come back: the settings, the progress of an
 * episode and its conversation history. A test plants a file in the data folder of its own game,
 * through loadsave or as raw bytes, calls load or save, and compares memory, files and console
 * lines. For an episode, prepareFile comes first, as it picks the files and empties the record,
 * and newGame, load or continueGame then fills it. Throughout, an unusable file is moved to a .bad
 * name before anything is written in its place, and if that fails the save is refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

using vgtest::decodeFile;
using vgtest::devOptions;
using vgtest::readRaw;
using vgtest::writeRaw;

using vg::Json;

// The number in the text makes each entry distinct, so tests can tell which ones were kept.
Json entry(int i) {
  return Json{{"label", "Redoz"}, {"text", "line " + std::to_string(i)}, {"color", {1, 1, 1}}};
}

TEST(GameProgressSettings, FreshRunSavesWrappedDefaults) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  // Nothing has been loaded yet, so saving has to fill in the defaults itself.
  ASSERT_TRUE(gp.saveSettings());
  const std::string raw = readRaw(tg.data.path / "settings.txt");
  ASSERT_FALSE(raw.empty());
  // The leading # marks the wrapped form, which decodeFile undoes for the comparisons below.
  EXPECT_EQ(raw.front(), '#');
  const Json saved = decodeFile(tg.data.path / "settings.txt");
  EXPECT_EQ(saved, gp.defaultSettings());
  EXPECT_EQ(saved["volume"], 10);
  EXPECT_EQ(saved["hotspot"], 1);
  EXPECT_EQ(saved["firstDay"], 1767225600);
  EXPECT_EQ(saved["completedEpisodes"], Json::object());
}

TEST(GameProgressSettings, ALoadedFileIsCompletedWithDefaults) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  // Mixes the cases a load has to tell apart: good values to keep, a text where hotspot needs a
  // number, and a field the defaults do not know.
  const Json stored = {{"lang", "IT"}, {"volume", 3}, {"firstDay", 1000}, {"hotspot", "yes"}, {"mine", true}};
  tg.game.loadsave.save(stored, "settings.txt", vg::Folder::documents, true);
  gp.loadSettings();
  EXPECT_EQ(gp.settings["lang"], "IT");
  EXPECT_EQ(gp.settings["volume"], 3);
  EXPECT_EQ(gp.settings["firstDay"], 1000);
  EXPECT_EQ(gp.settings["mine"], true) << "fields of its own stay";
  EXPECT_EQ(gp.settings["hotspot"], 1) << "a field of the wrong kind takes the default";
  // The comparison below adds 1 for velocitaDialoghi only, so that field defaults to 2 and the
  // others in this list to 1.
  for (const char* f : {"partiteGiocate", "vibrazione", "tremolio", "difficolta", "velocitaDialoghi"})
    EXPECT_EQ(gp.settings[f], 1 + (std::string(f) == "velocitaDialoghi")) << f;
  EXPECT_EQ(gp.settings["specs"], 0);
  EXPECT_EQ(gp.settings["completedEpisodes"], Json::object());

  // A second load in the same run changes nothing.
  tg.game.loadsave.save(Json{{"volume", 7}}, "settings.txt");
  // The file now says 7. A repeated load must not read it over the settings in use, so the volume
  // stays 3.
  gp.loadSettings();
  EXPECT_EQ(gp.settings["volume"], 3);
}

TEST(GameProgressSettings, SavingBeforeLoadingNeverWipesTheFile) {
  vgtest::TestGame tg;
  tg.game.loadsave.save(Json{{"lang", "FR"}, {"volume", 4}}, "settings.txt", vg::Folder::documents, true);
  // loadSettings was never called. Saving must read the file first, or the default volume 10 would
  // replace the player's 4.
  ASSERT_TRUE(tg.game.gameProgress.saveSettings());
  const Json saved = decodeFile(tg.data.path / "settings.txt");
  EXPECT_EQ(saved["lang"], "FR");
  EXPECT_EQ(saved["volume"], 4);
}

TEST(GameProgressSettings, ADamagedFileIsKeptAsideBeforeTheDefaultsAreWritten) {
  // UTF-16 text with its byte order mark: each character is followed by a zero byte. The braces in
  // the loop build a two-character string, so the zero is kept.
  std::string utf16 = "\xff\xfe";
  for (char c : std::string("{\"volume\": 3}")) utf16 += std::string{c, '\0'};
  // Ways a file can be unusable: empty or cut short, the bare marker, binary bytes, valid JSON
  // that is no object, numbers that JSON or a double cannot hold, a wrong text encoding, nesting
  // deep enough to exhaust the stack of a recursive reader, and 5 MiB of one letter.
  const std::vector<std::string> damaged = {
      "",
      "{\"lang\": \"IT\", \"completedEpisodes\": {\"ep1\"",
      "#",
      "garbage \x01\x02",
      "[\"lang\", \"IT\"]",
      "42",
      "{\"volume\": NaN}",
      "{\"volume\": 1e999}",
      utf16,
      "{\"lang\": \"I\xffT\"}",
      std::string(100000, '[') + std::string(100000, ']'),
      "{\"a\":" + std::string(3000, '[') + std::string(3000, ']') + "}",
      std::string(5 << 20, 'j'),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    // A new game for each case, because settings load only once per run and an earlier case's .bad
    // file would be in the way.
    vgtest::TestGame tg;
    auto& gp = tg.game.gameProgress;
    writeRaw(tg.data.path / "settings.txt", damaged[i]);
    gp.loadSettings();
    EXPECT_EQ(gp.settings, gp.defaultSettings());
    EXPECT_TRUE(tg.game.console.saw("damaged save settings.txt kept aside as settings.txt.bad"));
    ASSERT_TRUE(gp.saveSettings());
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of file content.
    EXPECT_TRUE(readRaw(tg.data.path / "settings.txt.bad") == damaged[i]) << "the player's file is kept";
  }
}

TEST(GameProgressSettings, AFolderInPlaceOfTheFileIsMovedAsideWithTheReason) {
  vgtest::TestGame tg;
  // The inner folder x shows later that the whole folder was moved, not emptied or made anew.
  std::filesystem::create_directories(tg.data.path / "settings.txt" / "x");
  tg.game.gameProgress.loadSettings();
  EXPECT_TRUE(tg.game.console.saw("File error: settings.txt: Is a directory"));
  ASSERT_TRUE(tg.game.gameProgress.saveSettings());
  EXPECT_TRUE(std::filesystem::is_directory(tg.data.path / "settings.txt.bad" / "x"));
}

// Whatever is no regular file of sane size is refused unread (a FIFO would block the start-up for
// ever, a device would never end) and kept aside like a damaged file.
TEST(GameProgressSettings, SomethingThatIsNoFileIsKeptAsideUnread) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Returns nothing because the ASSERT macros used inside can only leave a void function.
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      // A pipe of the test's own: a run that wrote through the link would never reach a device.
      {"link to a fifo",
       [](const fs::path& p) {
         // The pipe sits next to the settings file, and only the link takes the name settings.txt.
         const fs::path pipe = p.parent_path() / "pipe";
         ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
         fs::create_symlink(pipe, p);
       },
       "not a regular file"},
      {"oversized",
       [](const fs::path& p) {
         // An empty file is created and then stretched to one byte over the read limit, the
         // smallest size that must be refused, without writing the content out.
         std::ofstream(p).close();
         fs::resize_file(p, eng::kMaxReadBytes + 1);
       },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vgtest::TestGame tg;
    auto& gp = tg.game.gameProgress;
    const fs::path file = tg.data.path / "settings.txt";
    c.make(file);
    gp.loadSettings();
    EXPECT_EQ(gp.settings, gp.defaultSettings());
    EXPECT_TRUE(tg.game.console.saw(std::string("File error: settings.txt: ") + c.why));
    EXPECT_TRUE(tg.game.console.saw("damaged save settings.txt kept aside as settings.txt.bad"));
    // symlink_status looks at the entry itself. A plain exists would follow the link and judge its
    // target.
    EXPECT_TRUE(fs::exists(fs::symlink_status(tg.data.path / "settings.txt.bad")));
    ASSERT_TRUE(gp.saveSettings());
    // Again without following links: the new save has to be a real file in that place, not
    // something written through a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  }
}

TEST(GameProgressSettings, AFailedWriteReturnsFalse) {
  vgtest::TestGame tg;
  writeRaw(tg.data.path / "plain-file", "");
  // The parent of this folder is a plain file, so creating it fails for every user, which taking
  // away permissions would not ensure.
  tg.engine.documents.setDir(tg.data.path / "plain-file" / "data");  // a folder that cannot be made
  EXPECT_FALSE(tg.game.gameProgress.saveSettings());
  EXPECT_TRUE(tg.game.console.saw("File error: cannot write settings.txt: Not a directory"));
  EXPECT_EQ(tg.game.gameProgress.settings["volume"], 10) << "the record stays in memory";
}

TEST(GameProgressHistory, SaveKeepsTheLastFiftyEntries) {
  struct Case {
    int entries;
    std::size_t kept;
    // Number of the oldest entry that should be left in the file.
    int first;
  };
  // The limit of 50 from both sides: 51 entries lose only number 0, so the file starts with 1. No
  // entries at all must still give an empty list.
  for (const auto& c : std::vector<Case>{{49, 49, 0}, {50, 50, 0}, {51, 50, 1}, {0, 0, 0}}) {
    vgtest::TestGame tg;
    auto& gp = tg.game.gameProgress;
    gp.prepareFile("ep1");
    gp.newGame();
    for (int i = 0; i < c.entries; ++i) gp.conversations.push_back(entry(i));
    ASSERT_TRUE(gp.save());
    const Json saved = decodeFile(tg.data.path / "conversations_ep1.txt");
    ASSERT_TRUE(saved.is_array());
    EXPECT_EQ(saved.size(), c.kept) << c.entries;
    // An empty list has no first or last element to read.
    if (c.kept) {
      EXPECT_EQ(saved.front(), entry(c.first)) << c.entries;
      EXPECT_EQ(saved.back(), entry(c.entries - 1)) << c.entries;
    }
    // Only the written copy is cut; the running game keeps its longer history.
    EXPECT_EQ(gp.conversations.size(), static_cast<std::size_t>(c.entries)) << "memory keeps everything";
  }
}

// A bad entry would end the game when the panel opens, and be saved again to end the next one too.
TEST(GameProgressHistory, EntriesOfWrongTypesAreSkippedOnReading) {
  // The accepted shape: id and text are texts, col is a list of three numbers.
  const Json good = {{"id", "Redoz:"}, {"text", "a line"}, {"col", {1, 0.5, 0}}};
  // Each entry breaks one rule: a number as text, colours that are no numbers, a number as id, a
  // colour of two parts, a colour that is no list, and two values that are no objects.
  const Json bad = Json::array({{{"text", 5}},
                                {{"col", {"x", "y", "z"}}},
                                {{"id", 7}, {"text", "x"}},
                                {{"text", "x"}, {"col", {1, 1}}},
                                {{"text", "x"}, {"col", "red"}},
                                nullptr,
                                "a text"});
  for (const Json& b : bad) EXPECT_FALSE(vg::isHistoryEntry(b)) << b.dump();
  EXPECT_TRUE(vg::isHistoryEntry(good));
  EXPECT_TRUE(vg::isHistoryEntry(entry(1))) << "fields of other names are no concern";

  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  Json file = bad;
  // Put between the bad ones, so reading has to carry on past damage on both sides: eight entries
  // in, seven skipped, one kept.
  file.insert(file.begin() + 2, good);
  tg.game.loadsave.save(file, "conversations_ep1.txt");
  gp.prepareFile("ep1");
  gp.load();
  EXPECT_EQ(gp.conversations, Json::array({good}));
  EXPECT_TRUE(tg.game.console.saw("conversations_ep1.txt: skipped 7 damaged entries"));

  // The panel opens on what was read, and on a bad entry put in by other means.
  gp.conversations.push_back(bad[0]);
  auto& panel = tg.game.conversationHistory;
  panel.init();
  // The history now holds the good entry and one with a number as text, which the panel has to get
  // past without throwing.
  EXPECT_NO_THROW(panel.show());
  EXPECT_TRUE(panel.isShowed);
  panel.free();
  ASSERT_TRUE(gp.save());
  // Empties the memory, so the comparison below sees only what comes from the file. The bad entry
  // added above must not come back.
  gp.prepareFile("ep1");
  gp.load();
  EXPECT_EQ(gp.conversations, Json::array({good}));
}

TEST(GameProgressHistory, AHugeHistoryKeepsOnlyTheLastFiftyWhileReading) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  Json file = Json::array();
  for (int i = 0; i < 100000; ++i) file.push_back(entry(i));
  tg.game.loadsave.save(file, "conversations_ep1.txt");
  gp.prepareFile("ep1");
  gp.load();
  ASSERT_EQ(gp.conversations.size(), vg::kHistoryKept);
  // With 50 kept out of 100000, the first one left is number 99950.
  EXPECT_EQ(gp.conversations.front(), entry(100000 - int(vg::kHistoryKept)));
  EXPECT_EQ(gp.conversations.back(), entry(99999));
}

TEST(GameProgressFiles, DamagedProgressIsKeptAsideAndStartsANewGame) {
  // Unreadable texts, values that are no object, scene indexes outside the room list (0, 107, -5),
  // an index that is a text or a fraction, a record with no index at all, and nesting too deep to
  // process.
  const std::vector<std::string> damaged = {
      "#",
      "#@@@",
      "{\"currentSceneIdx\": 3",
      "42",
      "[1, 2]",
      vg::puppa("{\"currentSceneIdx\": 0}"),
      "{\"currentSceneIdx\": 107}",
      "{\"currentSceneIdx\": -5}",
      "{\"currentSceneIdx\": \"16\"}",
      "{\"currentSceneIdx\": 2.5}",
      "{\"tempo\": 12}",
      "{\"sceneVars\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const auto& text : damaged) {
    vgtest::TestGame tg;
    auto& gp = tg.game.gameProgress;
    writeRaw(tg.data.path / "ep1.txt", text);
    // Asked before prepareFile: the answer comes from the file on disk, and an unusable one must
    // not be offered to the player as a game to continue.
    EXPECT_FALSE(gp.canContinue("ep1")) << text;

    gp.prepareFile("ep1");
    gp.load();
    EXPECT_EQ(gp.progress, tg.game.gameSettings.newGameSettings) << text;
    EXPECT_EQ(readRaw(tg.data.path / "ep1.txt.bad"), text) << "kept aside: " << text;
    EXPECT_TRUE(tg.game.console.saw("kept aside")) << text;

    // The new game now takes the free place of the save, while the rescued copy has to stay byte
    // for byte as it was.
    ASSERT_TRUE(gp.save());
    EXPECT_EQ(readRaw(tg.data.path / "ep1.txt.bad"), text) << "not overwritten: " << text;
    EXPECT_TRUE(gp.canContinue("ep1"));
  }
}

TEST(GameProgressFiles, ASceneIndexOutsideTheRoomListIsNoSave) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  tg.game.loadsave.save(Json{{"currentSceneIdx", 500}, {"tempo", 99}}, "ep1.txt", vg::Folder::documents,
                        true);
  gp.prepareFile("ep1");
  // The file is well formed, but index 500 rejects the whole record, not just that field: tempo
  // comes back as 0 and not 99, and the game starts at scene 1.
  gp.continueGame();
  EXPECT_EQ(gp.currentSceneIdx(), 1);
  EXPECT_EQ(gp.progress["tempo"], 0);
  EXPECT_TRUE(tg.game.console.saw("currentSceneIdx 500 is outside the room list of ep1"));
}

TEST(GameProgressFiles, ASaveIsOverwrittenOnlyWhenUsable) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  ASSERT_TRUE(gp.save());
  // A damaged file that appears between two saves is still kept aside.
  writeRaw(tg.data.path / "conversations_ep1.txt", "{\"not\": \"a list\"}");
  // The history on disk is now an object instead of a list. save looks at what it is about to
  // replace, even though its own earlier write was good.
  ASSERT_TRUE(gp.save());
  EXPECT_EQ(readRaw(tg.data.path / "conversations_ep1.txt.bad"), "{\"not\": \"a list\"}");
  EXPECT_FALSE(std::filesystem::exists(tg.data.path / "ep1.txt.bad")) << "a good save is replaced in place";

  // A history nested too deep to copy is damaged too, and kept.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  writeRaw(tg.data.path / "conversations_ep1.txt", deep);
  gp.load();
  // The newest rescued copy takes the plain .bad name, and the earlier one has moved on to .bad.1.
  EXPECT_EQ(readRaw(tg.data.path / "conversations_ep1.txt.bad"), deep);
  EXPECT_EQ(readRaw(tg.data.path / "conversations_ep1.txt.bad.1"), "{\"not\": \"a list\"}");
}

// A new game must save even when something that is no save holds the save's place, and a save
// never makes a file outside the data folder.
TEST(GameProgressFiles, NoFileInPlaceOfTheSaveIsKeptAsideBeforeTheFirstSave) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // outside is a second folder that links can point to, so the test sees anything written
    // through them.
    std::function<void(const fs::path& data, const fs::path& outside)> make;
  };
  // A folder with content, a link to a folder, a link that points to itself and so resolves to
  // nothing, and a link to a missing file, where a plain write would create that file outside.
  const Case cases[] = {
      {"folder", [](const fs::path& d, const fs::path&) { fs::create_directories(d / "ep1.txt" / "x"); }},
      {"link to a folder",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o, d / "ep1.txt"); }},
      {"link loop", [](const fs::path& d, const fs::path&) { fs::create_symlink("ep1.txt", d / "ep1.txt"); }},
      {"dangling link",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "ep1.txt", d / "ep1.txt"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vgtest::TestGame tg;
    vgtest::TempDir outside;
    auto& gp = tg.game.gameProgress;
    c.make(tg.data.path, outside.path);
    gp.prepareFile("ep1");
    // newGame does not read the disk, so the obstacle is first met by save, which has to clear the
    // place itself.
    gp.newGame();
    ASSERT_TRUE(gp.save());
    EXPECT_TRUE(tg.game.console.saw("damaged save ep1.txt kept aside as ep1.txt.bad"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(tg.data.path / "ep1.txt.bad")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tg.data.path / "ep1.txt")));
    EXPECT_TRUE(gp.canContinue("ep1"));
    EXPECT_TRUE(fs::is_empty(outside.path)) << "nothing made outside the data folder";
  }
}

TEST(GameProgressFiles, ADamagedSaveThatCannotBeMovedIsNotOverwritten) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  // The loop below takes ep1.txt.bad for k = 0 and then .bad.1 up to kBadCopiesKept - 1. Each is a
  // folder with something in it, which a plain remove does not delete.
  writeRaw(tg.data.path / "ep1.txt", "#garbage");
  // Every place of a rescued copy is taken, and the oldest cannot be removed.
  for (int k = 0; k < vg::kBadCopiesKept; ++k)
    std::filesystem::create_directories(
        tg.data.path / ("ep1.txt.bad" + (k ? "." + std::to_string(k) : std::string())) / "x");
  gp.prepareFile("ep1");
  gp.load();
  // The player can still play a new game in memory. Only writing it is refused, as it would
  // destroy the one copy of the old save.
  EXPECT_EQ(gp.currentSceneIdx(), 1);
  EXPECT_FALSE(gp.save());
  EXPECT_EQ(readRaw(tg.data.path / "ep1.txt"), "#garbage");
  EXPECT_TRUE(tg.game.console.saw("File error: cannot keep aside damaged ep1.txt"));
}

TEST(GameProgressFiles, SaveAndLoadGiveBackTheRecord) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  gp.changeScene(16);
  gp.setVar("cenato", 1);
  gp.progress["sceneVars"]["16#st"] = 2;
  gp.conversations.push_back(entry(1));
  ASSERT_TRUE(gp.save());
  // A copy, taken before prepareFile empties the record.
  const Json saved = gp.progress;
  EXPECT_EQ(readRaw(tg.data.path / "ep1.txt").front(), '#');
  EXPECT_TRUE(gp.canContinue("ep1"));
  EXPECT_FALSE(gp.canContinue("ep2"));

  // After prepareFile: exactly the saved record.
  gp.prepareFile("ep1");
  // Without this emptying, the load below would be laid over the old values and the comparison
  // would prove nothing.
  EXPECT_TRUE(gp.progress.empty());
  gp.continueGame();
  EXPECT_EQ(gp.progress, saved);
  EXPECT_EQ(gp.conversations, Json::array({entry(1)}));
  EXPECT_EQ(gp.readSaveData(), saved);

  // Without prepareFile (the recap's reload): a new field survives, a saved field is reset.
  gp.setVar("recap", 1);
  gp.setVar("cenato", 5);
  // The file holds cenato as 1 and has no recap. Loading lays the file over the record in memory:
  // cenato goes from 5 back to 1, and recap is not touched.
  gp.load();
  EXPECT_EQ(gp.getVar("recap"), 1);
  EXPECT_EQ(gp.getVar("cenato"), 1);
}

TEST(GameProgressFiles, MissingProgressWithHistoryStartsANewGameWithTheOldHistory) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  // Only the history exists, with no progress file beside it.
  tg.game.loadsave.save(Json::array({entry(1), entry(2)}), "conversations_ep1.txt");
  gp.prepareFile("ep1");
  gp.load();
  EXPECT_EQ(gp.currentSceneIdx(), 1);
  EXPECT_EQ(gp.conversations.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(tg.data.path / "ep1.txt.bad")) << "a missing file is not damaged";

  // A damaged history leaves the history as it is and is kept aside.
  writeRaw(tg.data.path / "conversations_ep1.txt", "#nope");
  gp.conversations = Json::array({entry(7)});
  // Gives the load a good progress file, so that the history is the only thing wrong.
  tg.game.loadsave.save(gp.progress, "ep1.txt");
  gp.load();
  EXPECT_EQ(gp.conversations, Json::array({entry(7)}));
  EXPECT_EQ(readRaw(tg.data.path / "conversations_ep1.txt.bad"), "#nope");
}

TEST(GameProgressRecords, NewGameIsACopyOfTheTemplate) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  // The extra parentheses keep the commas inside the braces from being read as macro arguments.
  EXPECT_EQ(gp.progress["allItems"], (Json{{"sos", 1}, {"obiettivi", 1}, {"yt", 1}}));
  EXPECT_EQ(gp.currentSceneIdx(), 1);
  EXPECT_EQ(gp.prevSceneIdx(), 1);
  // Changes a nested value and a nested list. If the record shared them with the template, each
  // later new game would start with these changes.
  gp.progress["allItems"]["sos"] = 5;
  gp.progress["goals"].push_back(Json{{"id", 1}});
  EXPECT_EQ(tg.game.gameSettings.newGameSettings["allItems"]["sos"], 1);
  EXPECT_TRUE(tg.game.gameSettings.newGameSettings["goals"].empty());
  gp.newGame();
  EXPECT_EQ(gp.progress["allItems"]["sos"], 1);
}

TEST(GameProgressRecords, SceneChangePlayTimeAndLookups) {
  vgtest::TestGame tg;
  auto& gp = tg.game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  gp.changeScene(16);
  // Going to the scene already shown is no special case: the first call gives previous 1 and
  // current 16, the second moves 16 into previous as well.
  gp.changeScene(16);
  EXPECT_EQ(gp.prevSceneIdx(), 16);
  EXPECT_EQ(gp.currentSceneIdx(), 16);

  gp.progress["tempo"] = 100;
  // The first call takes its start from the record, 100, and each call adds 1. From then on a
  // running value is kept apart from the record, so writing 50 into tempo below still gives 103.
  gp.updateTime();
  gp.updateTime();
  EXPECT_EQ(gp.progress["tempo"], 102);
  // A reload on top of the record keeps counting from the running value.
  gp.progress["tempo"] = 50;
  gp.updateTime();
  EXPECT_EQ(gp.progress["tempo"], 103);
  // Drops the running value, so the next update starts from the record again: 10 becomes 11.
  gp.newGame();
  gp.progress["tempo"] = 10;
  gp.updateTime();
  EXPECT_EQ(gp.progress["tempo"], 11);

  EXPECT_FALSE(gp.isFlagSet("cenato"));
  gp.setVar("cenato", 0);
  EXPECT_TRUE(gp.isFlagSet("cenato")) << "0 counts as set";
  // false reads the same as a variable that was never set, unlike 0.
  gp.setVar("cenato", false);
  EXPECT_FALSE(gp.isFlagSet("cenato"));
  // Asking for an unknown variable gives null and does not throw.
  EXPECT_TRUE(gp.getVar("absent").is_null());

  EXPECT_EQ(gp.getDifficolta(), 1);
  gp.settings["difficolta"] = 3;
  EXPECT_EQ(gp.getDifficolta(), 3);

  // EN has no credits text and IT has one. Both the missing text and the unknown language XX below
  // give an empty string.
  tg.game.gameSettings.allLangs = {{"EN", "English", true, {}},
                                   {"IT", "Italiano", true, std::string("Grazie")}};
  gp.settings["lang"] = "IT";
  EXPECT_EQ(gp.getCredits(), "Grazie");
  gp.settings["lang"] = "EN";
  EXPECT_EQ(gp.getCredits(), "");
  gp.settings["lang"] = "XX";
  EXPECT_EQ(gp.getCredits(), "");
  // The list follows the order of allLangs.
  EXPECT_EQ(gp.getLangList(), (std::vector<std::string>{"EN", "IT"}));
}

TEST(GameProgressRecords, DeveloperModeWritesPlainPrettyFiles) {
  vgtest::TestGame tg(devOptions());
  auto& gp = tg.game.gameProgress;
  gp.prepareFile("ep1");
  gp.newGame();
  ASSERT_TRUE(gp.save());
  const std::string raw = readRaw(tg.data.path / "ep1.txt");
  // No # in front: the file starts with the JSON itself, and the line break checked next shows
  // that it is spread over lines.
  EXPECT_EQ(raw.front(), '{');
  EXPECT_NE(raw.find('\n'), std::string::npos);
}

}  // namespace
