// The room API a room file is written against: per-visit state, the room's timed sequences, and
// the room services that keep no state outside their game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/episode_table.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;
using vg::RoomDecl;

constexpr const char* kPorto = "1_tarnholm.citta.porto";

struct RoomApi : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;
  std::function<void(RoomDecl&, Room&)> fill;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    t.game.rooms.addRoom(kPorto, [this](RoomDecl& d, Room& r) {
      d.cameraSettings = vgtest::stillCamera();
      if (fill) fill(d, r);
    });
  }
  Room& open() {
    t.game.baseScene.pendingRoom = kPorto;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    return *t.game.baseSceneHelper.room();
  }
  void close() { t.engine.scenes.removeScene(vg::kGameSceneName); }
};

// A base room and the room built on it, each with a state of its own.
struct BaseState {
  int visits = 0;
  std::string door = "closed";
};
struct DerivedState {
  double counter = 0;
};

TEST_F(RoomApi, BaseAndDerivedRoomStatesDoNotAlias) {
  Room& r = open();
  auto& base = r.state<BaseState>();
  base.visits = 3;
  auto& derived = r.state<DerivedState>();
  derived.counter = 7.5;
  EXPECT_EQ(&r.state<BaseState>(), &base);
  EXPECT_EQ(r.state<BaseState>().visits, 3);
  EXPECT_EQ(r.state<BaseState>().door, "closed");
  EXPECT_DOUBLE_EQ(r.state<DerivedState>().counter, 7.5);
  // The next visit starts fresh.
  close();
  EXPECT_EQ(open().state<BaseState>().visits, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, AnEpisodeWithoutItsPerRoomHookIsAnError) {
  auto table = std::make_shared<vg::EpisodeTable>(*t.game.navigator.scenes);
  table->coseStrane = nullptr;
  t.game.navigator.scenes = table;
  bool ready = false;
  fill = [&](RoomDecl& d, Room&) { d.onSceneReady = [&] { ready = true; }; };
  t.game.baseScene.pendingRoom = kPorto;
  t.engine.scenes.gotoScene(vg::kGameSceneName);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("coseStrane"), std::string::npos) << errors[0];
  EXPECT_FALSE(ready);
}

TEST_F(RoomApi, ASequenceRunsItsStepsInOrderOnTime) {
  std::vector<std::string> log;
  vg::Hook walkDone;
  Room& r = open();
  const double t0 = t.engine.clock.now();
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
  EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
  t.engine.runFor(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "waited@5", "walk@5"}));  // waits for the walk
  ASSERT_TRUE(walkDone);
  walkDone();
  walkDone();  // a second completion of the same step does not skip one
  EXPECT_EQ(log.back(), "arrived@10");
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomApi, TeardownDropsThePendingStepsOfItsSequences) {
  int ran = 0;
  vg::Hook walkDone;
  Room& r = open();
  r.sequence().wait(200).then([&] { ++ran; });
  r.sequence().step([&](vg::Hook next) { walkDone = next; }).then([&] { ++ran; });
  close();
  t.engine.runFor(500);
  ASSERT_TRUE(walkDone);
  walkDone();  // a walk that reports back after the room is gone
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(errors.empty());
}

TEST(TwoGames, FollowerScratchStatesAreTheirOwn) {
  vgtest::TestGame a, b;
  auto& scratchA = a.game.behaviours.follower(nullptr);
  scratchA.pauseFor = 7;
  b.game.behaviours.follower(nullptr);
  EXPECT_EQ(scratchA.pauseFor, 7);
}

}  // namespace
