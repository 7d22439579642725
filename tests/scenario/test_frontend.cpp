// The front end from a fresh data folder: title sequence, main menu, play page, achievements page
// and the hidden console, played through the script driver.
// Room files: menu_scene.cpp, stanza_zefa.cpp, main_menu.cpp and the popup pages of menu_page.cpp.
#include <gtest/gtest.h>

#include "game/foundation/selettore.hpp"
#include "game/frontend/menu_play.hpp"
#include "game/frontend/popup_menu.hpp"
#include "support/room_run.hpp"

namespace {

using vgtest::RoomRun;
constexpr std::int64_t kNow = 1767225600;  // the test clock

// A save of episode 1 standing in the harbour.
vg::Json harbourSave(int tempo) {
  return vg::Json{
      {"currentSceneIdx", 16}, {"prevSceneIdx", 15}, {"tempo", tempo}, {"allItems", {{"sos", 1}}}};
}

bool hasText(const eng::DisplayObject& o, const std::string& text) {
  if (auto* t = dynamic_cast<const eng::Text*>(&o); t && t->text() == text) return true;
  if (!o.isGroup()) return false;
  for (const auto& c : static_cast<const eng::Group&>(o).children())
    if (hasText(*c, text)) return true;
  return false;
}

TEST(TitleSequence, ReachesTheMainMenuWithNoInputAndKeepsTheMusic) {
  RoomRun t{vgtest::menuOnly()};
  t.start();
  t.runFor(2600);
  auto s = t.state();
  EXPECT_EQ(s["scene"], vg::kMenuSceneName);
  EXPECT_EQ(s["menu"]["room"], "menu.splash");
  EXPECT_EQ(s["music"], "menu");
  // Keys and taps do nothing during the sequence.
  t.run("press e");
  t.run("tap 200 100");
  t.runFor(5000);
  EXPECT_EQ(t.state()["menu"]["room"], "menu.splash");
  t.runFor(5500);
  s = t.state();
  EXPECT_EQ(s["menu"]["room"], "menu.menu");
  EXPECT_EQ(s["menu"]["selected"], "menuPlay");
  EXPECT_EQ(s["music"], "menu");
  EXPECT_EQ(t.game->gameProgress.progress["canzone"], "menu");
}

TEST(MainMenu, FirstLaunchIsSavedAtOnce) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  // On disk already: leaving now must not show the first-launch tutorial again.
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["firstLaunchDone"], 1);
}

// The first run's overlay leaves Play readable, and the console opens without it on top.
TEST(MainMenu, TheFirstRunOverlayLeavesPlayInSightAndGoesForTheConsole) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  const auto& tutorial = t.game->baseSceneHelper.tutorialGroup();
  ASSERT_TRUE(tutorial);
  ASSERT_FALSE(tutorial->children().empty());
  const auto& overlay = *tutorial->children().back();
  ASSERT_GT(overlay.alpha, 0.5f);
  const eng::Rect2 play = t.obj("menuPlay")->contentBounds();
  for (const auto& c : static_cast<const eng::Group&>(overlay).children()) {
    if (!dynamic_cast<const eng::Text*>(c.get())) continue;
    const eng::Rect2 r = c->contentBounds();
    const bool overlaps =
        r.xMin < play.xMax && play.xMin < r.xMax && r.yMin < play.yMax && play.yMin < r.yMax;
    EXPECT_FALSE(overlaps) << static_cast<const eng::Text&>(*c).text();
  }
  t.tapCat(5);
  ASSERT_EQ(t.state()["popup"]["title"], "Cheats menu");
  t.runFor(1000);
  EXPECT_FLOAT_EQ(overlay.alpha, 0);
}

TEST(MainMenu, KeysStepThroughTheEntriesAndTheCameraFollows) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  const float before = t.state()["camera"].get<float>();
  t.press("d");
  EXPECT_EQ(t.state()["menu"]["selected"], "menuSettings");
  EXPECT_NE(t.state()["camera"].get<float>(), before);
  t.press("a");
  t.press("a");
  EXPECT_EQ(t.state()["menu"]["selected"], "menuExit");  // wraps from the first to the last
}

// From the menu the panel has no back-to-menu entry; closing it gives the keys back to the entries.
TEST(MainMenu, SettingsOpenWithoutTheBackToMenuEntryAndGiveTheKeysBack) {
  using Kind = vg::SettingsPanel::EntryKind;
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  t.press("d");
  t.press("e");
  auto s = t.state();
  ASSERT_EQ(s["panel"], "settings");
  const auto& panel = t.game->settings;
  for (const auto& e : panel.entries()) EXPECT_NE(e.kind, Kind::Menu);
  EXPECT_EQ(panel.entries().back().kind, Kind::Close);
  // The keys go to the panel, not to the entries behind it.
  t.press("s", 400);
  EXPECT_EQ(panel.highlighted(), 1);
  EXPECT_EQ(t.state()["menu"]["selected"], "menuSettings");
  t.press("w", 400);
  t.press("e");
  s = t.state();
  EXPECT_EQ(s["panel"], nullptr);
  t.press("d");
  EXPECT_EQ(t.state()["menu"]["selected"], "menuAchievements");
}

TEST(MainMenu, ChangesOfSceneWaitForTheNextFrame) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  auto before = t.engine->scenes.get(vg::kMenuSceneName);
  t.game->menuScene.goToMenu();
  t.game->menuScene.goToMenu();
  // The caller (a fader callback, a button action) still stands on its scene.
  EXPECT_EQ(t.engine->scenes.get(vg::kMenuSceneName), before);
  EXPECT_TRUE(t.game->baseSceneHelper.room());
  t.run("frames 1");
  auto after = t.engine->scenes.get(vg::kMenuSceneName);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  t.run("frames 2");
  EXPECT_EQ(t.engine->scenes.get(vg::kMenuSceneName), after);  // two requests, one rebuild
}

TEST(PlayMenu, FreshFolderNewGameWritesBothFilesAndOpensTheIntro) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  t.press("e");
  auto s = t.state();
  ASSERT_FALSE(s["menu"]["page"].is_null()) << s.dump();
  EXPECT_EQ(s["menu"]["page"]["card"], 1);
  t.press("e");
  EXPECT_TRUE(std::filesystem::exists(t.data.path / "ep1.txt"));
  EXPECT_TRUE(std::filesystem::exists(t.data.path / "conversations_ep1.txt"));
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 1);
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["lastPlayedEpisode"], 1);
  s = t.state();
  EXPECT_EQ(s["scene"], vg::kGameSceneName);
  EXPECT_EQ(s["room"], "1_tarnholm.intro");
  EXPECT_TRUE(s["popup"].is_null());
}

TEST(PlayMenu, NewGameEntersTheGameSceneOnIndexOne) {
  RoomRun t{vgtest::menuOnly()};
  t.stubRoom("1_tarnholm.intro");
  t.toMainMenu();
  t.press("e");
  t.press("e");
  auto s = t.state();
  EXPECT_EQ(s["scene"], vg::kGameSceneName);
  EXPECT_EQ(s["room"], "1_tarnholm.intro");
  EXPECT_EQ(s["sceneIdx"], 1);
  EXPECT_FALSE(t.game->util.isInMenu);
}

TEST(PlayMenu, SecondCardOnlySelects) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  t.press("e");
  auto& host = *t.game->menuScene.popupMenu;
  auto second = host.cards()->buttons.at(1);
  EXPECT_FALSE(vg::hasAction(*second));  // never activated by the selector
  t.tap(second);
  t.runFor(500);
  auto s = t.state();
  EXPECT_EQ(s["menu"]["page"]["card"], 2);
  EXPECT_EQ(s["scene"], vg::kMenuSceneName);
  EXPECT_FALSE(std::filesystem::exists(t.data.path / "ep1.txt"));
  auto& platform = static_cast<eng::NullPlatform&>(t.engine->platform());
  EXPECT_TRUE(platform.openedUrls.empty());
}

TEST(PlayMenu, ContinueGoesToTheSavedRoomOrThroughTheRecap) {
  struct Case {
    int tempo;
    std::int64_t away;  // seconds from lastPlayed to the start
    const char* room;
    int hours;
  };
  const Case cases[] = {
      {100, 10700, "1_tarnholm.citta.porto", -1},  // the wall clock runs on from the start
      {101, 10801, "recap", 3},
      {500, 99000, "recap", 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tempo);
    RoomRun t{vgtest::menuOnly()};
    t.stubRoom("1_tarnholm.citta.porto");
    t.stubRoom("recap");
    t.writeSave(vgtest::Save(harbourSave(c.tempo)));
    vgtest::writeRaw(t.data.path / vg::kSettingsFile, vg::Json{{"lastPlayed", kNow - c.away}}.dump());
    t.toMainMenu();
    t.press("e");
    t.press("e");
    auto s = t.state();
    ASSERT_FALSE(s["popup"].is_null()) << s.dump();
    EXPECT_EQ(s["popup"]["titleId"], 280);
    EXPECT_EQ(s["popup"]["selected"], 1);  // Continue preselected
    t.press("e");
    s = t.state();
    EXPECT_EQ(s["scene"], vg::kGameSceneName) << s.dump();
    EXPECT_EQ(s["room"], c.room);
    EXPECT_EQ(t.game->util.scenaDopoPassatoTroppoDiff, c.hours);
    EXPECT_EQ(t.game->gameProgress.currentSceneIdx(), 16);
  }
}

TEST(PlayMenu, NewGameOverASaveAsksFirst) {
  RoomRun t{vgtest::menuOnly()};
  t.writeSave(vgtest::Save(harbourSave(50)));
  t.toMainMenu();
  const auto saved = t.files();
  t.press("e");
  t.press("e");
  t.press("s");  // New game
  t.press("e");
  auto s = t.state();
  EXPECT_EQ(s["popup"]["titleId"], 170);
  EXPECT_EQ(s["popup"]["selected"], 1);  // Yes preselected
  t.press("s");
  t.press("e");  // No: back on the card, nothing changed
  s = t.state();
  EXPECT_TRUE(s["popup"].is_null());
  EXPECT_EQ(s["menu"]["page"]["card"], 1);
  EXPECT_EQ(t.files().at("ep1.txt"), saved.at("ep1.txt"));
  t.press("e");
  t.press("s");
  t.press("e");
  t.press("e");  // Yes
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["currentSceneIdx"], 1);
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["tempo"], 0);
}

TEST(PlayMenu, HoursAway) {
  EXPECT_EQ(vg::hoursAway(std::nullopt, kNow), -1);
  EXPECT_EQ(vg::hoursAway(kNow - 10800, kNow), -1);
  EXPECT_EQ(vg::hoursAway(kNow - 10801, kNow), 3);
  EXPECT_EQ(vg::hoursAway(kNow - 99000, kNow), 27);
}

TEST(PlayMenu, BackLabelClosesThePageAndGivesTheKeysBack) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  t.press("e");
  t.press("s");
  EXPECT_TRUE(t.state()["menu"]["page"]["back"]);
  EXPECT_EQ(t.state()["menu"]["page"]["card"], 0);
  t.press("w");
  EXPECT_EQ(t.state()["menu"]["page"]["card"], 1);
  t.press("s");
  t.press("e");
  EXPECT_TRUE(t.state()["menu"]["page"].is_null());
  t.press("d");
  EXPECT_EQ(t.state()["menu"]["selected"], "menuSettings");
}

TEST(AchievementsMenu, CountsOnlyTheIdsOfThisBuild) {
  RoomRun t{vgtest::menuOnly()};
  // A duplicate and an id of no included episode: raw list lengths would say 3/25.
  vgtest::writeRaw(t.data.path / vg::kAchievementsFile, "[401, 402, 999, 401]");
  t.toMainMenu();
  t.press("d");
  t.press("d");
  ASSERT_EQ(t.state()["menu"]["selected"], "menuAchievements");
  t.press("e");
  auto s = t.state();
  ASSERT_FALSE(s["menu"]["page"].is_null());
  EXPECT_EQ(s["menu"]["page"]["cards"], 25);
  EXPECT_TRUE(hasText(*t.game->baseSceneHelper.room()->mainFrame, "Achievements (2/25)"));
  // ee on a card does nothing; the cards are browsed.
  t.press("e");
  t.press("d");
  s = t.state();
  ASSERT_FALSE(s["menu"]["page"].is_null());
  EXPECT_EQ(s["menu"]["page"]["card"], 2);
}

// The selected card's rectangle takes the highlight; its picture and label keep their colours.
TEST(AchievementsMenu, TheSelectedCardIsHighlighted) {
  RoomRun t{vgtest::menuOnly()};
  t.toMainMenu();
  t.press("d");
  t.press("d");
  t.press("e");
  t.press("d");
  ASSERT_EQ(t.state()["menu"]["page"]["card"], 2);
  std::vector<const eng::Group*> cards;
  std::function<void(const eng::DisplayObject&)> find = [&](const eng::DisplayObject& o) {
    if (!o.isGroup()) return;
    const auto& g = static_cast<const eng::Group&>(o);
    if (g.vars.contains("achievement")) cards.push_back(&g);
    for (const auto& c : g.children()) find(*c);
  };
  find(*t.game->baseSceneHelper.room()->mainFrame);
  ASSERT_GE(cards.size(), 2u);
  auto rect = [](const eng::Group& card) -> const eng::DisplayObject& {
    for (const auto& c : card.children())
      if (dynamic_cast<const eng::RectShape*>(c.get())) return *c;
    return card;
  };
  EXPECT_NE(rect(*cards[1]).fill.color.g, rect(*cards[0]).fill.color.g);
  EXPECT_FLOAT_EQ(rect(*cards[1]).fill.color.r, 0.9f);
}

// The console, opened by five taps on the cat; a command is typed and confirmed.
struct Console : ::testing::Test {
  RoomRun t{vgtest::menuOnly()};
  void SetUp() override {
    t.toMainMenu();
    t.tapCat(4);
    ASSERT_TRUE(t.state()["popup"].is_null());
    t.tapCat(1);
    ASSERT_EQ(t.state()["popup"]["title"], "Cheats menu");
  }
  std::string command(const std::string& text) { return t.command(text); }
};

TEST_F(Console, UnsafeCommandsAnswerNopeAndWriteNothing) {
  t.writeSave(vgtest::Save(harbourSave(50)));
  const auto before = t.files();
  std::string deep(300, '[');
  const char* commands[] = {
      "SUPERHACK=16",      // no episode
      "SUPERHACK=60=ep1",  // the ship act: no room there in this build
      "SUPERHACK=x=ep1",
      "VAR=volume.x.num",                 // a failed number conversion
      "VAR=volume.5",                     // a number field given a text
      "VAR=keyboardConfig.e",             // a table-valued field
      "VAR=lang.IT=ep9",                  // an unknown episode
      "VAR=lonely",                       // no value
      "VAR=currentSceneIdx.200.num=ep1",  // no room there
      "IMPORT=progress=ep1={\"currentSceneIdx\":",
      "IMPORT=progress=ep1=[1]",            // not a record
      "IMPORT=progress=ep1={\"tempo\":3}",  // opens no room
      "IMPORT=conversations=ep1={}",
      "IMPORT=gameSettings=ep1={}",  // not a record of the console
      "IMPORT=tmp=ep1",              // no JSON
      "ADD_ITEM=nonsense=ep1",
      "ADD_ITEM=sos",
      "DONE!\nVAR=lang.IT",
      "HELLO=1",
  };
  for (const char* c : commands) {
    SCOPED_TRACE(c);
    EXPECT_EQ(command(c), vg::kConsoleNope);
    EXPECT_EQ(t.files(), before);
  }
  const std::string nested = "IMPORT=tmp=ep1=" + deep;
  EXPECT_EQ(command(nested), vg::kConsoleNope);
  EXPECT_EQ(t.files(), before);
}

TEST_F(Console, ExportShowsTheRecordAndWritesNothing) {
  t.writeSave(vgtest::Save(harbourSave(50)));
  const auto before = t.files();
  auto reply = eng::parseJson(command("EXPORT=progress=ep1"));
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["currentSceneIdx"], 16);
  EXPECT_EQ(t.files(), before);
}

TEST_F(Console, SoundCommandsChangeTheSave) {
  t.stubRoom("1_tarnholm.citta.porto");
  EXPECT_EQ(command("VAR=lang.IT"), "DONE!\nVAR=lang.IT");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["lang"], "IT");
  EXPECT_EQ(command("VAR=volume.5.num"), "DONE!\nVAR=volume.5.num");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["volume"], 5);
  EXPECT_EQ(command("SUPERHACK=16=ep1"), "DONE!\nSUPERHACK=16=ep1");
  auto save = vgtest::decodeFile(t.data.path / "ep1.txt");
  EXPECT_EQ(save["currentSceneIdx"], 16);
  EXPECT_EQ(save["tempo"], 0);
  command("ADD_ITEM=sos=ep1");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["allItems"]["sos"], 2);
  command("VAR=mappaUsed.1.num=ep1");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["mappaUsed"], 1);
  command("IMPORT=progress=ep1={\"currentSceneIdx\":16,\"cenato\":1}");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / "ep1.txt")["cenato"], 1);
  command("DEBUG=ON");
  EXPECT_EQ(vgtest::decodeFile(t.data.path / vg::kSettingsFile)["isDebug"], true);
}

TEST_F(Console, TypedLettersDoNotMoveTheMenu) {
  t.game->popUp.focusTextBox();
  t.run("key down d");
  t.runFor(2500);
  t.run("key up d");
  t.run("text dad");
  t.runFor(1500);
  EXPECT_EQ(t.state()["menu"]["selected"], "menuPlay");
  EXPECT_EQ(t.state()["popup"]["title"], "Cheats menu");
}

}  // namespace
