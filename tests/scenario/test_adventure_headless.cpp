// The adventure test rooms played headless: items picked up, used right and wrong, a goal added
// and ticked, an ambient loop carried into the next room, a save and a reload between the rooms,
// and the on-screen buttons by key, controller and tap. Items are picked up and used through the
// action key, as the player does.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "engine/app/script.hpp"
#include "support/item_rooms.hpp"
#include "support/test_game.hpp"

namespace {

using vgtest::kAdventureItem;

// One run of the game over a data folder that outlives it.
struct GameRun {
  eng::Engine engine;
  vg::Game game;
  std::ostringstream out;
  eng::ScriptDriver driver;
  std::shared_ptr<vgtest::AdventureLog> log = std::make_shared<vgtest::AdventureLog>();

  GameRun(const std::filesystem::path& data, std::string room)
      : engine(vgtest::headlessConfig(data)),
        game(engine, options(std::move(room))),
        driver(
            engine, [this] { return game.state(); }, out) {
    vgtest::addAdventureRooms(game, log);
    game.start();
  }
  static vg::GameOptions options(std::string room) {
    vg::GameOptions o;
    o.dev = true;
    o.room = std::move(room);
    return o;
  }
  eng::Json run(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) EXPECT_TRUE(driver.runLine(l)) << l;
    return driver.lastState();
  }
  eng::Json state() { return run({"state"}); }
  eng::ObjPtr obj(const std::string& id) { return game.baseSceneHelper.room()->obj(id); }
  vg::Inventory& inv() { return game.inventory; }
  // Puts the player on the object and presses the action key; the gesture plays out.
  eng::Json actOn(const std::string& id) {
    game.baseSceneHelper.room()->currentCharacter->x = obj(id)->x;
    return run({"frames 2", "press e", "wait 2000", "state"});
  }
  void goTo(const std::string& scene) {
    game.roomChange.goToNextScene(game.navigator.scenes->indexOfScene(scene));
    run({"wait 2000"});
  }
};

eng::Json item(const std::string& key, int count) { return eng::Json{{"key", key}, {"count", count}}; }
eng::Json goal(int id, bool done) { return eng::Json{{"id", id}, {"done", done}}; }

TEST(AdventureHeadless, ItemsGoalsAndLoopsCarryAcrossRoomsAndASavedGame) {
  vgtest::TempDir data;
  const eng::Json pinned = eng::Json::array({item("sos", 1), item("obiettivi", 1), item("yt", 1)});
  {
    GameRun a(data.path, vgtest::kAdventureRoomA);
    auto s = a.run({"wait 1500", "state"});
    ASSERT_EQ(s["room"], vgtest::kAdventureRoomA);
    EXPECT_EQ(s["inventory"], pinned);
    EXPECT_EQ(s["goals"], eng::Json::array({goal(vgtest::kAdventureGoal, false)}));
    EXPECT_EQ(s["selectedItem"], nullptr);
    for (const char* id : {"conchiglia1", "conchiglia2"}) a.actOn(id);
    s = a.state();
    EXPECT_EQ(s["inventory"].back(), item(kAdventureItem, 2));
    EXPECT_TRUE(a.log->has("taken conchiglia1") && a.log->has("taken conchiglia2"));
    EXPECT_EQ(s["objects"]["conchiglia1"], false);
    auto& onde = *a.game.soundMng.effect(vgtest::kAdventureLoopKept);
    const int channel = onde.handler;

    a.goTo(vgtest::kAdventureRoomB);
    s = a.run({"wait 1000", "state"});  // the unclaimed loop's 2 s fade is over
    EXPECT_EQ(s["room"], vgtest::kAdventureRoomB);
    EXPECT_EQ(s["inventory"].back(), item(kAdventureItem, 2));
    EXPECT_TRUE(onde.isPlaying());
    EXPECT_EQ(onde.handler, channel);  // played on, never restarted
    EXPECT_FALSE(a.game.soundMng.effect(vgtest::kAdventureLoopDropped)->isPlaying());
  }
  {
    // A new run continues the saved game in the second room.
    GameRun b(data.path, "");
    auto s = b.run({"wait 1500", "state"});
    ASSERT_EQ(s["room"], vgtest::kAdventureRoomB);
    EXPECT_EQ(s["inventory"].back(), item(kAdventureItem, 2));
    EXPECT_EQ(s["goals"], eng::Json::array({goal(vgtest::kAdventureGoal, false)}));

    b.goTo(vgtest::kAdventureRoomA);
    s = b.state();
    EXPECT_EQ(s["objects"]["conchiglia1"], false);  // taken for good
    EXPECT_EQ(s["objects"]["conchiglia2"], false);
    s = b.run({"press i", "state"});
    EXPECT_EQ(s["selectedItem"], "sos");
    auto* shell = b.inv().item(kAdventureItem);
    b.inv().select(shell->idx);
    EXPECT_EQ(b.state()["selectedItem"], kAdventureItem);
    s = b.actOn("cassa");
    EXPECT_TRUE(b.log->has("wrong conchiglia"));
    EXPECT_EQ(s["line"]["id"], 8000);  // the episode's default answer
    EXPECT_EQ(s["inventory"].back(), item(kAdventureItem, 2));
    EXPECT_EQ(b.game.gameProgress.progress["wrongItemsCount"], 1);
    b.run({"press space", "wait 500", "press i"});
    b.inv().select(shell->idx);
    s = b.actOn("barile");
    EXPECT_TRUE(b.log->has("used conchiglia"));
    EXPECT_EQ(s["inventory"], pinned);
    EXPECT_EQ(s["goals"], eng::Json::array({goal(vgtest::kAdventureGoal, true)}));

    b.goTo(vgtest::kAdventureRoomB);
    EXPECT_EQ(b.state()["inventory"], pinned);
  }
  {
    GameRun c(data.path, "");
    auto s = c.run({"wait 1500", "state"});
    EXPECT_EQ(s["inventory"], pinned);
    EXPECT_EQ(s["goals"], eng::Json::array({goal(vgtest::kAdventureGoal, true)}));
  }
}

TEST(AdventureHeadless, TheButtonsActByKeyControllerAndTap) {
  vgtest::TempDir data;
  GameRun a(data.path, vgtest::kAdventureRoomA);
  auto s = a.run({"wait 1500", "state"});
  ASSERT_EQ(s["input"], true);
  ASSERT_EQ(s["buttons"].size(), 5u);
  EXPECT_EQ(s["buttons"][1]["key"], "ff");
  EXPECT_EQ(s["buttons"][1]["shown"], false);  // no mirror before its room
  EXPECT_EQ(s["buttons"][3]["shown"], true);

  EXPECT_EQ(a.run({"press i", "state"})["selectedItem"], "sos");
  EXPECT_EQ(a.run({"wait 300", "key down buttonY", "key up buttonY", "state"})["selectedItem"], nullptr);
  const auto& touch = *a.game.joystick.button(4)->touch;
  const std::string tap = "tap " + std::to_string(touch.absX()) + " " + std::to_string(touch.absY());
  EXPECT_EQ(a.run({"wait 600", tap, "state"})["selectedItem"], "sos");

  // The goals item and the action key: the panel opens and stays open past the press.
  a.run({"wait 300"});  // past the key lock the opening takes
  a.inv().scrollRight();
  ASSERT_EQ(a.state()["selectedItem"], "obiettivi");
  s = a.run({"press e", "frames 2", "state"});
  EXPECT_TRUE(a.game.goals.isShowed);
  EXPECT_EQ(s["selectedItem"], nullptr);  // the inventory closed
  a.run({"press e", "frames 1"});
  EXPECT_FALSE(a.game.goals.isShowed);

  a.game.baseSceneHelper.room()->showTutorial("inventory", true, 4);
  s = a.state();
  EXPECT_EQ(s["buttons"][3]["blinking"], true);
  s = a.run({"press i", "state"});
  EXPECT_EQ(s["buttons"][3]["blinking"], false);
  EXPECT_EQ(s["selectedItem"], "sos");
}

}  // namespace
