// The room API a room file is written against: per-visit state, the room's timed sequences, and
// the room services that keep no state outside their game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/episodes/ep1/story.hpp"
#include "game/foundation/episode_table.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;
using vg::RoomDecl;

// The room is registered and opened under this same key, and error texts are searched for it.
constexpr const char* kPorto = "1_tarnholm.citta.porto";

// Each test gets its own game with the harbour registered. A test sets fill, calls open(), drives
// the clock and finally looks at errors, where failures inside the room are collected instead of
// reaching the test as exceptions.
struct RoomApi : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;
  // Runs each time the room is declared, so it must be set before open(). What it captures by
  // reference must outlive the visit. Left empty, the room has only its still camera.
  std::function<void(RoomDecl&, Room&)> fill;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    t.game.rooms.addRoom(kPorto, [this](RoomDecl& d, Room& r) {
      d.cameraSettings = vgtest::stillCamera();
      if (fill) fill(d, r);
    });
  }
  // The reference is good for this visit only: after close() call open() again instead of using
  // the old one.
  Room& open() {
    t.game.baseScene.pendingRoom = kPorto;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    return *t.game.baseSceneHelper.room();
  }
  // Removing the scene is what ends a visit; pending steps, timers and state go with it.
  void close() { t.engine.scenes.removeScene(vg::kGameSceneName); }
};

// A base room and the room built on it, each with a state of its own.
struct BaseState {
  int visits = 0;
  std::string door = "closed";
};
// Its layout differs from BaseState on purpose: if both were served from one piece of storage,
// writing 7.5 here would spoil visits or door there.
struct DerivedState {
  double counter = 0;
};

TEST_F(RoomApi, BaseAndDerivedRoomStatesDoNotAlias) {
  Room& r = open();
  auto& base = r.state<BaseState>();
  base.visits = 3;
  auto& derived = r.state<DerivedState>();
  derived.counter = 7.5;
  // Asking again for the same type returns the same object, so references taken earlier in the
  // visit stay good.
  EXPECT_EQ(&r.state<BaseState>(), &base);
  EXPECT_EQ(r.state<BaseState>().visits, 3);
  EXPECT_EQ(r.state<BaseState>().door, "closed");
  EXPECT_DOUBLE_EQ(r.state<DerivedState>().counter, 7.5);
  // The next visit starts fresh.
  close();
  // The 3 written on the first visit is gone: the state is built anew from its defaults.
  EXPECT_EQ(open().state<BaseState>().visits, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, AnEpisodeWithoutItsPerRoomHookIsAnError) {
  // The hook is removed from a copy, which then replaces the game's table, so the original table
  // is left as it was.
  auto table = std::make_shared<vg::EpisodeTable>(*t.game.navigator.scenes);
  table->coseStrane = nullptr;
  t.game.navigator.scenes = table;
  bool ready = false;
  fill = [&](RoomDecl& d, Room&) { d.onSceneReady = [&] { ready = true; }; };
  t.game.baseScene.pendingRoom = kPorto;
  // The scene is entered directly because open() would dereference a room after this failed start.
  t.engine.scenes.gotoScene(vg::kGameSceneName);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("coseStrane"), std::string::npos) << errors[0];
  // The failure comes before the room's own onSceneReady, so room code does not start in an
  // episode whose table is incomplete.
  EXPECT_FALSE(ready);
}

TEST_F(RoomApi, ASequenceRunsItsStepsInOrderOnTime) {
  std::vector<std::string> log;
  vg::Hook walkDone;
  Room& r = open();
  const double t0 = t.engine.clock.now();
  // Times are logged in whole tenths of a second, cut down, so a step that comes a few
  // milliseconds late still reads @5 for 500 ms.
  auto at = [&](const char* what) {
    log.push_back(std::string(what) + "@" +
                  std::to_string(static_cast<int>((t.engine.clock.now() - t0) / 100)));
  };
  r.sequence()
      .then([&] { at("start"); })
      .wait(500)
      .then([&] { at("waited"); })
      .step([&](vg::Hook next) {
        at("walk");
        walkDone = next;
      })
      .then([&] { at("arrived"); });
  // The first step runs while the chain is being built, before a single frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
  // The clock goes on to 1000 ms, but the walk began at 500 and has not reported back, so the
  // sequence stands still there.
  t.engine.runFor(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "waited@5", "walk@5"}));  // waits for the walk
  ASSERT_TRUE(walkDone);
  walkDone();
  walkDone();  // a second completion of the same step does not skip one
  // The next step runs inside walkDone() itself, without waiting for a frame: hence @10, the 1000
  // ms already on the clock.
  EXPECT_EQ(log.back(), "arrived@10");
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, TeardownDropsThePendingStepsOfItsSequences) {
  int ran = 0;
  vg::Hook walkDone;
  Room& r = open();
  // The two sequences wait in different ways, one on the clock and one on a callback the test
  // holds, and teardown has to drop both.
  r.sequence().wait(200).then([&] { ++ran; });
  r.sequence().step([&](vg::Hook next) { walkDone = next; }).then([&] { ++ran; });
  close();
  t.engine.runFor(500);
  ASSERT_TRUE(walkDone);
  // The callback outlives the room, so calling it must be harmless and must not run the step
  // behind it.
  walkDone();  // a walk that reports back after the room is gone
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(errors.empty());
}

// A name is made from a literal in a header of constants; text never becomes one by itself.
static_assert(!std::is_convertible_v<const char*, vg::Flag>);
// A literal of six letters has the type const char[7]. It is checked apart from the pointer
// because a constructor taking an array would accept it even where a pointer is refused.
static_assert(!std::is_convertible_v<const char (&)[7], vg::Flag>);
// This one rules out explicit construction too, not just silent conversion.
static_assert(!std::is_constructible_v<vg::Flag, std::string>);
static_assert(!std::is_constructible_v<vg::ItemKey, const char*>);
static_assert(!std::is_convertible_v<vg::Flag, vg::ItemKey>);

TEST_F(RoomApi, AMissingIdIsAnErrorNamingTheRoomAndTheId) {
  struct Case {
    const char* what;
    std::function<void(Room&)> call;
    const char* id;
  };
  const std::vector<Case> cases = {
      {"hotspot", [](Room& r) { r.hotspot("lucertolla"); }, "lucertolla"},
      {"npc", [](Room& r) { r.npc("Zefa"); }, "Zefa"},
      {"named exit", [](Room& r) { r.exit("portaa"); }, "portaa"},
      {"ext", [](Room& r) { r.ext("rettile"); }, "rettile"},
  };
  for (const auto& c : cases) {
    // Each case expects exactly one error, so those of the case before must not be carried over.
    errors.clear();
    // The lookup is made from onSceneReady, when the room's objects exist, and its failure is then
    // reported through errors. Holding c by reference is fine because the room is closed before
    // the loop moves on.
    fill = [&](RoomDecl& d, Room& r) { d.onSceneReady = [&] { c.call(r); }; };
    open();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find(kPorto), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.id), std::string::npos) << errors[0];
    close();
  }
}

TEST_F(RoomApi, ExitsOpenRetargetAndClear) {
  fill = [](RoomDecl& d, Room&) { d.objs = {vg::rows::invisibleItem(20).at(100, 100).grp(1).id("porta")}; };
  Room& r = open();
  // This returns a copy of the record, so it has to be called again after each change; a saved
  // result would show the old values.
  auto record = [&](const eng::ObjPtr& o) { return *vg::objExt(o)->onView; };
  // The harbour's edges lead to its neighbours and start closed.
  EXPECT_TRUE(record(r.exit(vg::Edge::Right).obj()).done);
  r.exit(vg::Edge::Right).open();
  // The edge exit and the hotspot "limitR" are two ways to the same record: opening one clears
  // done on the other.
  EXPECT_FALSE(record(r.hotspot("limitR")).done);
  EXPECT_EQ(record(r.hotspot("limitR")).changeSceneToIdx, 17);
  r.exit(vg::Edge::Left).to(vg::ep1::kSceneRelitto);
  EXPECT_EQ(record(r.hotspot("limitL")).changeSceneToIdx, 10);
  // Giving a new target also opens the exit, although this edge started closed.
  EXPECT_FALSE(record(r.hotspot("limitL")).done);
  r.exit(vg::Edge::Left).clear();
  // Clearing removes the target and shuts the exit, so no open exit is left leading nowhere.
  EXPECT_FALSE(record(r.hotspot("limitL")).changeSceneToIdx);
  EXPECT_TRUE(record(r.hotspot("limitL")).done);
  // Retargeted but closed: the target is kept, the way out stays shut until opened.
  r.exit(vg::Edge::Left).to(vg::ep1::kSceneRelitto).closed();
  EXPECT_EQ(record(r.hotspot("limitL")).changeSceneToIdx, 10);
  EXPECT_TRUE(record(r.hotspot("limitL")).done);
  r.exit(vg::Edge::Left).open();
  EXPECT_FALSE(record(r.hotspot("limitL")).done);
  // A hotspot exit, faded.
  r.exit("porta").to(vg::ep1::kSceneRelittoDentro).fading();
  EXPECT_EQ(record(r.hotspot("porta")).changeSceneToIdx, 2);
  // The fade is kept on the object's extension, not in the record that holds the target.
  EXPECT_TRUE(vg::objExt(r.hotspot("porta"))->transizioneInUscita);
  EXPECT_TRUE(errors.empty());
  // An unknown scene is refused as soon as the target is set, not when the player leaves. The call
  // is made outside the room's hooks, so the exception reaches the test directly.
  EXPECT_THROW(r.exit("porta").to(vg::SceneId("citta.atlantide")), std::runtime_error);
}

TEST_F(RoomApi, RoomTimeStopsWithThePauseAndEndsWithTheRoom) {
  int once = 0, ticks = 0, tweened = 0;
  fill = [](RoomDecl& d, Room&) { d.objs = {vg::rows::img("lib/img/a.png").at(10, 10).grp(1).id("a")}; };
  Room& r = open();
  r.after(300, [&] { ++once; });
  r.every(100, [&] { ++ticks; });
  eng::TweenParams p;
  p.time = 1000;
  p.set("x", 50);
  p.onComplete = [&] { ++tweened; };
  r.tween(r.hotspot("a"), std::move(p));
  // At 250 ms the ticks of 100 and 200 have come, while the single call at 300 and the tween of
  // 1000 are still pending.
  t.engine.runFor(250);
  EXPECT_EQ(ticks, 2);
  t.game.roomPause.open(r);
  ASSERT_TRUE(t.game.roomPause.isPaused());
  // Long enough for all three to have finished if the pause did not hold them.
  t.engine.runFor(2000);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(tweened, 0);
  // The room is closed while still paused, so its timers must be dropped, not released by the end
  // of the pause.
  close();  // the room goes while its time is pending
  t.engine.runFor(2000);
  EXPECT_EQ(once + tweened, 0);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, EveryCountsItsFiringsAcrossAPause) {
  Room& r = open();
  std::vector<int> counts;
  r.every(100, [&](int n) { counts.push_back(n); });
  t.engine.runFor(250);
  t.game.roomPause.open(r);
  t.engine.runFor(1000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  // Time starts again only after the fade, so the exact number of firings is left open and only a
  // minimum is asked for.
  t.game.roomPause.close();  // the panel fades out first
  t.engine.runFor(2000);
  ASSERT_GT(counts.size(), 3u);
  // The numbers must run 1, 2, 3, ... without a gap: the first firing after the pause is 3,
  // neither 1 again nor a higher number for the time spent paused.
  for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, StoppingOnePropertyLeavesTheOtherTweensOfTheObject) {
  fill = [](RoomDecl& d, Room&) { d.objs = {vg::rows::img("lib/img/a.png").at(0, 0).grp(1).id("a")}; };
  Room& r = open();
  const auto& a = r.hotspot("a");
  std::vector<std::string> done;
  auto to = [&](const char* prop, float v) {
    eng::TweenParams p;
    p.time = 400;
    p.set(prop, v);
    // The property name is captured by value because the parameter is gone when the tween ends;
    // done lives as long as the test.
    p.onComplete = [&done, prop] { done.push_back(prop); };
    r.tween(a, std::move(p));
  };
  to("x", 100);
  to("xScale", 3);
  to("y", 50);
  t.engine.runFor(200);
  // "x" is also the beginning of "xScale", so the name must match as a whole or the scale tween
  // would stop too.
  r.stopTweens(a, "x");
  const float stoppedAt = a->x;
  t.engine.runFor(400);
  // A stopped tween does not report completion, so "x" is missing; the other two end together and
  // report in the order they were started.
  EXPECT_EQ(done, (std::vector<std::string>{"xScale", "y"}));
  EXPECT_EQ(a->x, stoppedAt);
  // Strictly between 0 and 100 means that the object stays where it was stopped and jumps neither
  // back to the start nor on to the target.
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, 100);
  EXPECT_FLOAT_EQ(a->xScale, 3);
  EXPECT_FLOAT_EQ(a->y, 50);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, TheFrameCounterTellsOneFrameFromTheNext) {
  Room& r = open();
  const auto opened = r.frameCount();
  EXPECT_EQ(r.frameCount(), opened);  // the same frame
  t.engine.frame();
  // The count is compared with its value after opening, since opening may itself have used up
  // frames.
  EXPECT_EQ(r.frameCount(), opened + 1);
  // Shapes made with the room's display factory go into the room's tree.
  ASSERT_TRUE(r.frontGroup);
  auto g = r.display().newGroup(r.frontGroup.get());
  EXPECT_EQ(g->parent(), r.frontGroup.get());
}

TEST_F(RoomApi, SequenceStepsWaitForTweensAndForAllOfAParallelStep) {
  fill = [](RoomDecl& d, Room&) { d.objs = {vg::rows::img("lib/img/a.png").at(10, 10).grp(1).id("a")}; };
  Room& r = open();
  std::vector<std::string> log;
  vg::Hook first, second;
  eng::TweenParams p;
  p.time = 400;
  p.set("x", 90);
  // The chain holds two kinds of waiting: the tween releases the next step when it ends, the
  // parallel step only once both of its branches have called back.
  r.sequence()
      .tween(r.hotspot("a"), std::move(p))
      .then([&] { log.push_back("moved x=" + std::to_string(static_cast<int>(r.hotspot("a")->x))); })
      .together({[&](vg::Hook next) { first = next; }, [&](vg::Hook next) { second = next; }})
      .then([&] { log.push_back("both"); });
  t.engine.runFor(200);
  EXPECT_TRUE(log.empty());
  // 600 ms in all, past the tween's 400: the step behind it has run, and x already stood at its
  // target of 90.
  t.engine.runFor(400);
  EXPECT_EQ(log, (std::vector<std::string>{"moved x=90"}));
  ASSERT_TRUE(first && second);
  second();
  second();  // twice from one branch counts once
  // If calls were merely counted, these two would reach the two that are needed and let the
  // sequence go on without the first branch.
  EXPECT_EQ(log.size(), 1u);
  first();
  EXPECT_EQ(log.back(), "both");
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, GivePutsAnItemIntoTheInventoryOnceForGood) {
  vgtest::loadEp1Tables(t);
  int taken = 0;
  fill = [&](RoomDecl& d, Room& r) {
    d.objs = {vg::rows::img("lib/img/a.png").at(10, 10).grp(1).id("seppia")};
    // The callback is attached in onSceneReady because ext() needs the object to exist already.
    d.onSceneReady = [&] { r.ext("seppia").onItemTaken = [&] { ++taken; }; };
  };
  Room& r = open();
  EXPECT_TRUE(r.give(r.hotspot("seppia")));
  // The answer is optional; no answer counts as not being in the inventory.
  EXPECT_TRUE(r.inventory().isInInventory("seppia").value_or(false));
  EXPECT_EQ(taken, 1);
  close();
  Room& again = open();
  // That the item was taken outlives the room: on the new visit give() returns false and the
  // object, though declared again by fill, is hidden.
  EXPECT_FALSE(again.give(again.hotspot("seppia")));  // taken on the earlier visit
  EXPECT_FALSE(again.hotspot("seppia")->isVisible);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, FlagsAreSavedAsTheirText) {
  Room& r = open();
  EXPECT_FALSE(r.hasFlag(vg::ep1::kMaledetto));
  // A flag that was never set reads as 0 and is not an error.
  EXPECT_EQ(r.flag(vg::ep1::kMaledetto), 0);
  r.setFlag(vg::ep1::kMaledetto, 2);
  // The progress is keyed by the flag's plain text and keeps the number 2, not just the fact that
  // the flag is set.
  EXPECT_EQ(t.game.gameProgress.progress["maledetto"], 2);
  EXPECT_TRUE(r.hasFlag(vg::ep1::kMaledetto));
  EXPECT_EQ(eng::Json(vg::kItemRetino), "retino");
}

TEST(RoomHooks, ChainRunsTheBaseThenTheAddition) {
  std::vector<std::string> log;
  std::function<void(int, const std::string&)> hook;
  // The hook is still empty here, and chaining must not call that empty base, which would throw
  // std::bad_function_call.
  vg::chain(hook, [&](int id, const std::string& who) { log.push_back("own " + std::to_string(id) + who); });
  hook(1, "a");  // no base: the addition alone
  hook = [&](int id, const std::string&) { log.push_back("base " + std::to_string(id)); };
  // Both functions get the same arguments, and the base runs first so that the addition can build
  // on what it did.
  vg::chain(hook, [&](int id, const std::string&) { log.push_back("own " + std::to_string(id)); });
  hook(2, "b");
  EXPECT_EQ(log, (std::vector<std::string>{"own 1a", "base 2", "own 2"}));
}

TEST(TwoGames, FollowerScratchStatesAreTheirOwn) {
  vgtest::TestGame a, b;
  // The reference is kept while the other game asks for its own state: one shared between games
  // could be reset or replaced by that call, and the 7 would be lost.
  auto& scratchA = a.game.behaviours.follower(nullptr);
  scratchA.pauseFor = 7;
  b.game.behaviours.follower(nullptr);
  EXPECT_EQ(scratchA.pauseFor, 7);
}

}  // namespace
