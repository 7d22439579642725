// Episode 1's per-room hook and counters, played in the harbour test room opened from a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/display/emitter.hpp"
#include "game/episodes/ep1/hooks.hpp"
#include "game/foundation/achievements.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/personaggi.hpp"
#include "support/adventure_game.hpp"
#include "support/room_run.hpp"

namespace {

// Runs an episode's room hooks against crafted saves: the fields go into a save, the save is
// loaded, a room opens, and the hooks act as time runs or are called directly. Results are read
// from the display tree, the progress variables and the list of unlocked achievements. One game
// serves a whole test, so a later step can see what an earlier one left behind.
bool unlocked(vg::Game& g, int id) {
  const auto& l = g.achievements.unlockedList;
  return std::find(l.begin(), l.end(), id) != l.end();
}

struct EpisodeHooks : ::testing::Test, vgtest::AdventureGame {
  // The scene index is written last, so 16 wins over one given in `fields`. Achievements are
  // initialised after the save is loaded and before the room opens.
  void openFrom(const eng::Json& fields) {
    eng::Json f = fields;
    f["currentSceneIdx"] = 16;
    vgtest::loadSave(t.game, vgtest::Save(f).onNewGame());
    t.game.achievements.init();
    open();
    frames(2);
    ASSERT_TRUE(room());
  }
  eng::ObjPtr player() const { return room()->characters.at(vg::kRedoz); }
  // Looks only at direct children of the player's parent, so smoke nested deeper is not counted.
  std::vector<std::shared_ptr<eng::Emitter>> curseEmitters() const {
    std::vector<std::shared_ptr<eng::Emitter>> out;
    for (const auto& c : player()->parent()->children())
      if (auto e = std::dynamic_pointer_cast<eng::Emitter>(c); e && e->vars.value("effectName", "") == "fumo")
        out.push_back(e);
    return out;
  }
  std::size_t droppings() const {
    std::size_t n = 0;
    for (const auto& c : player()->parent()->children())
      if (auto s = std::dynamic_pointer_cast<vg::SmartSprite>(c); s && s->fileName == "cacca.png") ++n;
    return n;
  }
  // The member pointer picks which of the table's hooks runs, so a test can fire one again in
  // mid-visit without reopening the room.
  void callHook(vg::RoomHook vg::EpisodeTable::*hook) { (t.game.navigator.scenes.get()->*hook)(*room()); }
};

TEST_F(EpisodeHooks, TheCurseFollowsTheCursedPlayerAndTheGullDrops) {
  openFrom({{"allItems", {{"malocchio", 1}}}});
  auto smoke = curseEmitters();
  ASSERT_EQ(smoke.size(), 4u);
  EXPECT_FLOAT_EQ(smoke[0]->alpha, 0.25f);
  auto p = player();
  p->x += 37;
  p->y -= 5;
  frames(1);
  // One frame after the move, each emitter has the player's new x and a y 80 less than his.
  for (const auto& e : smoke) {
    EXPECT_FLOAT_EQ(e->x, p->x);
    EXPECT_FLOAT_EQ(e->y, p->y - 80);
  }
  EXPECT_EQ(droppings(), 0u);
  auto* gull = t.game.soundMng.effect("gabbianoCacca");
  ASSERT_NE(gull, nullptr);
  runMs(2050);
  // The dropping is there after about 2.05 s, but the sound is still to come: it plays within the
  // next 550 ms.
  EXPECT_EQ(droppings(), 1u);
  EXPECT_FALSE(gull->isPlayed);
  runMs(550);
  EXPECT_TRUE(gull->isPlayed);
  // The cliff calls the hook again when the curse lands while the item is already held.
  callHook(&vg::EpisodeTable::coseStrane);
  // A second gag would have dropped again within this wait, giving two droppings and eight
  // emitters.
  runMs(2600);
  EXPECT_EQ(curseEmitters().size(), 4u);
  EXPECT_EQ(droppings(), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EpisodeHooks, NoCurseWithoutTheItemUntilItComes) {
  openFrom({});
  EXPECT_TRUE(curseEmitters().empty());
  runMs(2600);
  EXPECT_EQ(droppings(), 0u);
  // The curse lands in the middle of the visit: the gag starts there and then.
  ASSERT_TRUE(vgtest::giveItem(t.game, "malocchio"));
  callHook(&vg::EpisodeTable::coseStrane);
  EXPECT_EQ(curseEmitters().size(), 4u);
  runMs(2100);
  EXPECT_EQ(droppings(), 1u);
}

TEST_F(EpisodeHooks, ARoomWithoutThePlayerShowsNoCurse) {
  eng::Json f = {{"currentSceneIdx", 106}, {"allItems", {{"malocchio", 1}}}};
  vgtest::loadSave(t.game, vgtest::Save(f).onNewGame());
  open("1_tarnholm.citta.mappaCitta");
  frames(2);
  ASSERT_TRUE(room());
  ASSERT_TRUE(t.game.inventory.howManyInInventory("malocchio"));
  // With no player to start from, the search walks down from the main frame through every nested
  // group.
  std::function<std::size_t(const eng::Group&)> smoke = [&](const eng::Group& g) {
    std::size_t n = 0;
    for (const auto& c : g.children()) {
      if (c->vars.value("effectName", "") == "fumo") ++n;
      if (auto sub = std::dynamic_pointer_cast<eng::Group>(c)) n += smoke(*sub);
    }
    return n;
  };
  callHook(&vg::EpisodeTable::coseStrane);
  runMs(2600);
  EXPECT_EQ(smoke(*room()->mainFrame), 0u);
  EXPECT_FALSE(t.game.soundMng.effect("gabbianoCacca")->isPlayed);
}

TEST_F(EpisodeHooks, ThePestCountsEachRoomOnceAlsoAcrossASave) {
  // Five rooms pestered already, the harbour among them.
  const eng::Json five = {{"16", 1}, {"19", 1}, {"30", 1}, {"40", 1}, {"45", 1}};
  openFrom({{"importunatore", five}});
  // Key 16 is already in the save, so neither call adds a room, and five are too few for
  // achievement 425.
  callHook(&vg::EpisodeTable::importunatoreCheck);
  callHook(&vg::EpisodeTable::importunatoreCheck);
  EXPECT_EQ(t.game.gameProgress.getVar("importunatore"), five);
  EXPECT_FALSE(unlocked(t.game, 425));
  ASSERT_TRUE(t.game.gameProgress.save());
  EXPECT_EQ(vgtest::readSave(t.game)["importunatore"], five);

  // The sixth room, reached from the save: the key is its scene index as text.
  eng::Json f = vgtest::readSave(t.game);
  f["currentSceneIdx"] = 22;
  vgtest::loadSave(t.game, vgtest::Save(f).onNewGame());
  callHook(&vg::EpisodeTable::importunatoreCheck);
  EXPECT_EQ(t.game.gameProgress.getVar("importunatore").size(), 6u);
  EXPECT_EQ(t.game.gameProgress.getVar("importunatore")["22"], 1);
  EXPECT_TRUE(unlocked(t.game, 425));
}

TEST_F(EpisodeHooks, TheCardGameSecondsUnlockAfterFiveHundred) {
  struct Case {
    eng::Json saved;
    double after;
    bool unlocks;
  };
  // The unlock needs more than 500: 499 becomes 500 and stays locked, 500 becomes 501 and unlocks.
  // A missing or non-numeric count starts from 0 and becomes 1.
  const Case cases[] = {{nullptr, 1, false}, {499, 500, false}, {500, 501, true}, {"bad", 1, false}};
  openFrom({});
  for (const auto& c : cases) {
    eng::Json f = eng::Json::object();
    if (!c.saved.is_null()) f["odioMinigiochi"] = c.saved;
    f["currentSceneIdx"] = 16;
    vgtest::loadSave(t.game, vgtest::Save(f).onNewGame());
    // The third case unlocks 423, and a leftover entry would spoil the check of the fourth.
    t.game.achievements.unlockedList.clear();
    callHook(&vg::EpisodeTable::odioMinigiochiCheck);
    // The fallback of -1 equals no expected count, so a missing variable fails the check.
    EXPECT_EQ(t.game.gameProgress.numberVar("odioMinigiochi", -1), c.after) << c.saved;
    EXPECT_EQ(unlocked(t.game, 423), c.unlocks) << c.saved;
  }
}

}  // namespace
