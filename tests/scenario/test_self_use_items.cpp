// Episode 1's self-use items played from the inventory in a test room of a saved game: the maps,
// the message in a bottle, the proclamation, the sail and the barrel, and the hotspots that take
// an item over from its script.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/choices.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room_registry.hpp"
#include "support/item_rooms.hpp"
#include "support/room_game.hpp"
#include "support/room_run.hpp"

namespace {

// The save opens a scene by number while the room is declared by name, so these two must denote
// the same scene. start() checks this by comparing the state's "room" with the name after loading
// index 16. The index also turns up in the "16#proclama" key checked below.
constexpr const char* kRoom = "1_tarnholm.citta.porto";
constexpr int kRoomIdx = 16;

// Three hotspots that take an item over from its script; each logs what reached it.
void addSelfUseRoom(vg::Game& g, std::shared_ptr<vgtest::AdventureLog> log) {
  // The log is captured by value in each callback, so the room shares ownership of it with the
  // fixture.
  g.rooms.addRoom(kRoom, [log](vg::RoomDecl& d, vg::Room& room) {
    using namespace vg::rows;
    const float cx = room.game.engine.display.metrics.centerX();
    d.cameraSettings = vgtest::stillCamera();
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.squadY = 180;
    d.canzone = "locanda";
    const std::string dir = "lib/img/scenes/tarnholm/citta/";
    // The hotspots lie at 250 and 100 left of the centre and 50 right of it. standAt(nullptr) puts
    // the player at centre + 300, which is 250 beyond the nearest one.
    d.objs = {img(dir + "tavolo.png").at(cx - 250, 160).grp(1).id("carteHs"),
              img(dir + "bottiglia.png").at(cx - 100, 160).grp(1).id("bottigliaVino"),
              img(dir + "carrucola.png").at(cx + 50, 160).grp(1).id("carrucola")};
    // The hotspots are attached here because room.obj() looks up objects that the rows above only
    // describe.
    d.onSceneReady = [&room, log] {
      for (const char* id : {"carteHs", "bottigliaVino"}) {
        vg::OnView v;
        v.action = [log, id] { log->events.push_back(std::string("action ") + id); };
        room.creaHotspot(room.obj(id), v);
      }
      vg::OnView pulley;
      // This view names its item and gets the key through onItemUsed, while the two above have
      // only a plain action. keepItem is why the sail is still expected in the inventory
      // afterwards.
      pulley.itemToUse = "vela";
      pulley.keepItem = true;
      pulley.onItemUsed = [log](const std::string& key) { log->events.push_back("used " + key); };
      room.creaHotspot(room.obj("carrucola"), pulley);
    };
  });
}

// Each test calls start() first, since run is null until then and the other helpers go through it.
// The log belongs to the fixture, not to the run, so a second start() in one test does not clear
// it.
struct SelfUse : ::testing::Test {
  std::shared_ptr<vgtest::AdventureLog> log = std::make_shared<vgtest::AdventureLog>();
  std::unique_ptr<vgtest::RoomRun> run;

  // The scene index and items are written over the caller's fields, so these two cannot be set
  // through that argument.
  eng::Json start(eng::Json items, eng::Json fields = eng::Json::object()) {
    fields["currentSceneIdx"] = kRoomIdx;
    fields["allItems"] = std::move(items);
    // Assigning here destroys any earlier run, so references into its game or room must not be
    // used after a second start().
    run = std::make_unique<vgtest::RoomRun>(
        vgtest::Save(fields).onNewGame(),
        vgtest::RunOptions().withRooms([this](vg::Game& g) { addSelfUseRoom(g, log); }));
    auto s = run->run({"wait 3000"});
    EXPECT_EQ(s["room"], kRoom);
    EXPECT_EQ(s["input"], true);
    // Away from the hotspots, an item used next runs its own script.
    standAt(nullptr);
    return s;
  }
  vg::Game& game() { return *run->game; }
  // Puts the player on that hotspot, or away from all of them.
  void standAt(const char* id) {
    auto& r = run->room();
    r.currentCharacter->x = id ? r.obj(id)->x : r.game.engine.display.metrics.centerX() + 300;
    run->run({"frames 2"});
  }
  eng::Json use(const std::string& key, const std::string& act = "e") { return run->use(key, act); }
  // Tests compare this with a count taken before the item is used, so whatever else the front
  // group holds does not matter.
  std::size_t overlays() { return run->room().frontGroup->numChildren(); }
  // Picks the entry of the shown choice list by key.
  eng::Json choose(int labelId) {
    auto s = run->run({"wait 300"});
    const auto& ids = s["choices"]["ids"];
    // The highlight is counted from 1, so the second label in the list gives 2. An empty run()
    // only reads the state, and the loop stops after four presses at the latest.
    const auto at = std::find(ids.begin(), ids.end(), labelId) - ids.begin() + 1;
    for (int n = 0; n < 4 && run->run({})["choices"]["highlighted"] != at; ++n)
      run->run({"press s", "wait 300"});
    return run->run({"press e", "frames 2"});
  }
  // With a limit of 1 it closes a single line and leaves the rest of the scene, such as a
  // returning choice list, to the test.
  std::vector<int> sayAll(std::size_t most = SIZE_MAX) {
    const auto said = run->sayAll(most);
    return {said.begin(), said.end()};
  }
  bool held(const std::string& key) { return game().inventory.howManyInInventory(key).has_value(); }
};

TEST_F(SelfUse, AtTheirHotspotItemsActOnItInstead) {
  struct Case {
    const char* item;
    const char* hotspot;
    const char* logged;
  } cases[] = {{"videogames", "carteHs", "action carteHs"},
               {"bottigliaProclama", "bottigliaVino", "action bottigliaVino"},
               {"vela", "carrucola", "used vela"}};
  start({{"videogames", 1}, {"bottigliaProclama", 1}, {"vela", 1}});
  const std::size_t before = overlays();
  for (const auto& c : cases) {
    standAt(c.hotspot);
    auto s = use(c.item);
    // The log is read only after this wait; the checks below then show that no overlay, choice
    // list or "dd" music of the item's own script came up.
    s = run->run({"wait 2000"});
    EXPECT_TRUE(log->has(c.logged)) << c.item;
    EXPECT_EQ(overlays(), before) << c.item << ": no script of its own";
    EXPECT_EQ(s["choices"], nullptr) << c.item;
    EXPECT_NE(s["music"], "dd") << c.item;
    EXPECT_TRUE(held(c.item)) << c.item;
    // A line is closed only if one is showing, so the next item starts without it.
    if (run->state()["line"].is_object()) run->skipLine();
    run->run({"wait 1500"});
  }
}

TEST_F(SelfUse, AMapStaysOpenUntilItsExitOrAPause) {
  // Opened with the action key, the Enter key and the controller's action button.
  struct Case {
    const char* map;
    const char* name;
    const char* act;
  } cases[] = {{"mappaTesoro", "Treasure map", "e"},
               {"mappaFonte", "Spring map", "enter"},
               {"mappaCipolle", "Onion map", "buttonA"}};
  start({{"mappaTesoro", 1}, {"mappaFonte", 1}, {"mappaCipolle", 1}});
  const std::size_t before = overlays();
  for (const auto& c : cases) {
    auto s = use(c.map, c.act);
    s = run->run({"frames 10"});
    // Ten frames have passed since the opening press, so a map that took that same press as its
    // exit would be gone by now.
    ASSERT_EQ(overlays(), before + 1) << c.map << ": the key press that opened the map closed it";
    EXPECT_EQ(s["cinematic"], true);
    EXPECT_EQ(s["keySlot"], true);
    auto map = std::dynamic_pointer_cast<eng::Group>(run->room().frontGroup->children().back());
    auto* label = map->children().back()->as<eng::Text>();
    ASSERT_NE(label, nullptr) << "the clues lie on top";
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the map's name and a blank line.
    EXPECT_EQ(label->text().rfind(std::string(c.name) + "\n\n", 0), 0u) << label->text();
    s = run->run({"press e", "wait 300"});
    // Closing has two stages: after 300 ms the key slot is already free but the cinematic still
    // holds, and 400 ms later the overlay is gone and the cinematic is over.
    EXPECT_EQ(s["keySlot"], false);
    EXPECT_EQ(s["cinematic"], true);
    s = run->run({"wait 400"});
    EXPECT_EQ(overlays(), before);
    EXPECT_EQ(s["cinematic"], false);
    EXPECT_TRUE(held(c.map));
  }
  // Pausing closes a shown map; after that a pause leaves cinematics alone.
  use("mappaFonte");
  run->run({"frames 10", "press escape", "wait 300", "press escape", "wait 1500"});
  auto s = run->run({});
  EXPECT_EQ(overlays(), before);
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(s["paused"], false);
  // The freeze handler must be gone once the map is closed; the second pause below then runs
  // without it.
  EXPECT_FALSE(run->room().decl.onFreeze);
  s = run->run({"press escape", "wait 300", "press escape", "wait 1500"});
  EXPECT_EQ(s["cinematic"], false);
  EXPECT_EQ(s["input"], true);
}

TEST_F(SelfUse, TheBottleGivesUpItsMessageOnTheSeventhTry) {
  // Two tries, then the player leaves: the count stays where the tries left it.
  start({{"bottigliaProclama", 1}});
  const std::size_t before = overlays();
  use("bottigliaProclama");
  EXPECT_EQ(overlays(), before + 1);
  std::vector<int> said;
  for (int n = 0; n < 2; ++n) {
    auto s = choose(102435);
    EXPECT_EQ(s["choices"], nullptr);
    run->run({"wait 1900"});
    // Only one line is taken per try, because the choice list has to be answered again on the next
    // pass.
    for (int id : sayAll(1)) said.push_back(id);
  }
  choose(102436);
  run->run({"wait 300"});
  for (int id : sayAll(1)) said.push_back(id);
  EXPECT_EQ(said, (std::vector<int>{102437, 102438, 102426}));
  EXPECT_EQ(game().gameProgress.getVar("bottigliaProclamaFrasi"), 2);
  EXPECT_EQ(run->run({"wait 300"})["cinematic"], false);
  EXPECT_EQ(overlays(), before) << "the close-up goes at the end";

  // A save with five tries made: the sixth says the last line, the seventh breaks the bottle.
  start({{"bottigliaProclama", 1}}, {{"bottigliaProclamaFrasi", 5}});
  // The first try says 102437, so with five already made the sixth says 102437 + 5 = 102442.
  use("bottigliaProclama");
  choose(102435);
  run->run({"wait 1900"});
  EXPECT_EQ(sayAll(1), std::vector<int>{102442});
  choose(102435);
  run->run({"wait 1900"});
  // The seventh try swaps the bottle for two items, and both are recorded as taken under the
  // room's index.
  EXPECT_FALSE(held("bottigliaProclama"));
  EXPECT_TRUE(held("proclama"));
  EXPECT_TRUE(held("anelloCipolla"));
  run->run({"wait-until line.id 102443 3000"});
  EXPECT_EQ(sayAll(), (std::vector<int>{102443, 102444, 102445}));
  EXPECT_EQ(run->run({"wait 500"})["cinematic"], false);
  EXPECT_EQ(game().gameProgress.getVar("bottigliaProclamaFrasi"), 7);
  const auto& taken = game().gameProgress.progress["takenItems"];
  EXPECT_TRUE(taken.contains("16#proclama"));
  EXPECT_TRUE(taken.contains("16#anelloCipolla"));
  std::size_t broken = 0;
  // The broken bottle is looked for among the player's siblings, and the cast passes over children
  // that are not sprites.
  for (const auto& c : run->room().currentCharacter->parent()->children())
    if (auto sp = std::dynamic_pointer_cast<vg::SmartSprite>(c);
        sp && sp->fileName == "bottigliaProclamo.png") {
      ++broken;
      EXPECT_EQ(sp->currSeq(), "st1");
    }
  EXPECT_EQ(broken, 1u) << "the broken bottle stays in the room";
}

TEST_F(SelfUse, TheProclamationSailAndBarrel) {
  start({{"proclama", 1}, {"vela", 1}, {"barile", 1}});
  use("proclama");
  EXPECT_EQ(sayAll(), (std::vector<int>{102445, 102446, 102447, 102448, 102449, 102450, 102451}));
  EXPECT_EQ(run->run({"wait 300"})["cinematic"], false);

  auto player = run->room().currentCharacter;
  use("vela");
  run->run({"wait 600"});
  EXPECT_FALSE(player->isVisible);
  // Searches afresh on each call and returns null when there is no ghost, so the same helper shows
  // it present during the script and gone at the end.
  auto ghostOf = [&] {
    for (const auto& c : player->parent()->children())
      if (auto sp = std::dynamic_pointer_cast<vg::SmartSprite>(c); sp && sp->fileName == "fantasmino.png")
        return sp;
    return std::shared_ptr<vg::SmartSprite>();
  };
  ASSERT_TRUE(ghostOf());
  EXPECT_FLOAT_EQ(ghostOf()->x, player->x);
  run->run({"wait 1600"});
  EXPECT_EQ(sayAll(), (std::vector<int>{10813, 10814}));
  auto s = run->run({"wait 1200"});
  EXPECT_FALSE(ghostOf());
  EXPECT_TRUE(player->isVisible);
  EXPECT_EQ(s["cinematic"], false);

  use("barile");
  EXPECT_TRUE(vg::character(player)->isSafe);
  run->run({"wait 600"});
  auto* body = dynamic_cast<eng::Group*>(player.get());
  ASSERT_NE(body, nullptr);
  // Counted while the barrel is on the player, so one child fewer later means it was taken off
  // again.
  const std::size_t withBarrel = body->numChildren();
  run->run({"wait 1600"});
  EXPECT_EQ(sayAll(), (std::vector<int>{10788, 10789}));
  run->run({"wait 1100"});
  // The flag was set as soon as the barrel was used, and it is cleared before the cinematic is
  // checked to have ended.
  EXPECT_FALSE(vg::character(player)->isSafe);
  EXPECT_EQ(body->numChildren(), withBarrel - 1);
  EXPECT_EQ(run->run({"wait 1100"})["cinematic"], false);
  // None of the three scripts uses up its item.
  for (const char* key : {"proclama", "vela", "barile"}) EXPECT_TRUE(held(key)) << key;
}

}  // namespace
