// The scene step on the adventure fixture: the hotspot search, walk bounds, the automatic exit
// bar and the ghost voice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/null_audio.hpp"
#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

TEST(SceneStep, SearchPrefersOrdinaryOverLowPriorityAndRespectsReach) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    vg::OnView low, near;
    low.margin = 30;
    near.margin = 10;
    r.objs.push_back(invisibleItem(40).at(0, 180).grp(1).id("low").onView(low));
    r.objs.push_back(invisibleItem(40).at(10, 180).grp(1).id("near").onView(near));
  });
  vg::ensureObjExt(*a.obj("low")).isLowPty = true;
  auto& ch = *a.room().currentCharacter;
  ch.x = 10;
  a.frames(1);
  EXPECT_EQ(a.room().viewingItem, a.obj("near"));
  ch.x = 20;  // exactly 10 px from "near": out of its reach
  a.frames(1);
  EXPECT_EQ(a.room().viewingItem, a.obj("low"));
  // While a line shows there is no hotspot.
  a.game().lineDriver.updateConversation(vgtest::kBarrelDescr);
  a.frames(1);
  EXPECT_EQ(a.room().viewingItem, nullptr);
}

TEST(SceneStep, WalkLimitStopsTheWalkerAndCanBeExamined) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    vg::OnView v;
    v.descr = vgtest::kBarrelDescr;
    v.margin = 40;
    r.objs.push_back(invisibleItem(40).at(0, 180).grp(1).id("sedia").onView(v));
    r.objs.push_back(invisibleItem(50).at(10, 180).grp(1).id("muro"));
  });
  a.room().makeItLimit(a.obj("muro"), false, true);
  auto& ch = *a.room().currentCharacter;
  ch.x = 0;
  a.frames(1);
  // Both are in reach; the chair, an ordinary hotspot, shows the indicator.
  EXPECT_EQ(a.room().viewingItem, a.obj("sedia"));
  EXPECT_TRUE(a.game().sceneStep.indicator.isVisible());
  auto& layer = *static_cast<vg::LayerGroup*>(ch.parent());
  EXPECT_FLOAT_EQ(layer.maxX, 10 - 50.0f / 5);
  // Walking right he stops short of it.
  a.run({"key down d", "wait 2000", "key up d"});
  EXPECT_LE(ch.x, layer.maxX - 20);
  // Alone in reach, the limit is the hotspot: with a look-at line it is examined, without a marker.
  a.obj("sedia")->x = -300;
  auto& wall = *vg::objExt(a.obj("muro"))->onView;
  wall.descr = vgtest::kWrongUse;
  wall.margin = 40;
  a.run({"wait 300"});
  EXPECT_EQ(a.room().viewingItem, a.obj("muro"));
  EXPECT_FALSE(a.game().sceneStep.indicator.isVisible());
  a.run({"press e 50", "frames 2"});
  ASSERT_TRUE(a.game().lineDriver.shownLine());
  EXPECT_EQ(a.game().lineDriver.shownLine()->id, vgtest::kWrongUse);
}

TEST(SceneStep, FullExitBarActsOncePerFill) {
  int acts = 0;
  AdventureRoom a([&acts](vg::RoomDecl& r, vg::Room&) {
    using namespace vg::rows;
    vg::OnView v;
    v.margin = 100;
    v.action = [&acts] { ++acts; };
    r.objs.push_back(invisibleItem(40).at(200 + 340, 180).grp(1).id("cartello").onView(v));
  });
  auto* limitR = vg::objExt(a.obj("limitR"));
  limitR->onView->done = false;
  // He stops 40 px short of the exit: near it, but out of the exit's own reach.
  const float exitX = a.obj("limitR")->x;
  static_cast<vg::LayerGroup*>(a.room().currentCharacter->parent())->maxX = exitX - 19;
  a.room().currentCharacter->x = exitX - 48;
  a.run({"key down d", "wait 400"});
  auto& ind = a.game().sceneStep.indicator;
  int frames = 0;
  while (acts == 0 && frames < 120) {
    a.frames(1);
    ++frames;
  }
  ASSERT_EQ(acts, 1);
  EXPECT_EQ(ind.barFill(), 0);  // emptied by the act
  a.frames(30);
  EXPECT_EQ(acts, 1);  // refilling, not acting every frame
  EXPECT_GT(ind.barFill(), 0);
  a.frames(30);
  EXPECT_EQ(acts, 2);
  a.run({"key up d"});
}

// Only a push fills the bar: letting go of the key, or pausing, empties it at once.
TEST(SceneStep, TheExitBarEmptiesWhenTheKeyIsLetGoOrTheGamePauses) {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "paused, the key let go meanwhile" : "the key let go");
    // A sign by the exit is the hotspot the indicator, and so the bar, shows on.
    AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
      using namespace vg::rows;
      vg::OnView v;
      v.margin = 100;
      v.descr = vgtest::kBarrelDescr;
      r.objs.push_back(invisibleItem(40).at(200 + 340, 180).grp(1).id("cartello").onView(v));
    });
    vg::objExt(a.obj("limitR"))->onView->done = false;
    const float exitX = a.obj("limitR")->x;
    static_cast<vg::LayerGroup*>(a.room().currentCharacter->parent())->maxX = exitX - 19;
    a.room().currentCharacter->x = exitX - 45;
    auto& ind = a.game().sceneStep.indicator;
    a.run({"key down d"});
    for (int i = 0; i < 60 && ind.barFill() < 40; ++i) a.frames(1);
    ASSERT_GE(ind.barFill(), 40);
    if (pause) {
      a.game().roomPause.open(a.room());
      a.frames(1);
      a.run({"key up d"});
      a.game().roomPause.close();
      a.run({"wait 1000"});
      EXPECT_FALSE(a.game().util.isPaused);
    } else {
      a.run({"key up d"});
    }
    EXPECT_EQ(ind.barFill(), 0);
    a.frames(60);
    EXPECT_EQ(ind.barFill(), 0);
  }
}

TEST(SceneStep, GhostVoiceFadesOnceAndSpeakingAgainKeepsIt) {
  AdventureRoom a;
  auto& audio = static_cast<eng::NullAudio&>(a.engine().audio());
  auto* voice = a.game().soundMng.effect("voceFantasma");
  ASSERT_NE(voice, nullptr);
  auto& lines = a.game().lineDriver;
  lines.updateConversation(vgtest::kGhostLine);
  a.frames(2);
  EXPECT_TRUE(voice->isPlayed);
  EXPECT_EQ(a.game().conversationBoard.currentBalloon, "spookyBalloon");
  ASSERT_TRUE(a.game().conversationBoard.fog);  // the fog prop over the line
  EXPECT_EQ(a.game().conversationBoard.fog->alpha, 1);
  const auto fadeOuts = [&] {
    return std::count_if(audio.calls.begin(), audio.calls.end(), [](const std::string& c) {
      return c.rfind("fade ", 0) == 0 && c.size() > 2 && c.compare(c.size() - 2, 2, " 0") == 0;
    });
  };
  audio.calls.clear();
  a.skipLine();
  a.frames(20);  // the voice fades out: once, not once a frame
  EXPECT_EQ(fadeOuts(), 1);
  // The ghost speaks again before the free: the voice stays.
  lines.updateConversation(vgtest::kGhostLine);
  a.frames(60);
  EXPECT_TRUE(voice->isPlayed);
  a.skipLine();
  a.frames(60);
  EXPECT_FALSE(voice->isPlayed);
  EXPECT_EQ(a.game().conversationBoard.currentBalloon, "normalBalloon");
}

TEST(SceneStep, WithoutControlledCharacterOthersStillLook) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) {
    r.squad.reset();
    using namespace vg::rows;
    vg::OnView v;
    v.hideFor = {"Redoz"};
    v.margin = 30;
    r.objs.push_back(invisibleItem(40).at(200 + 150, 180).grp(1).id("bancone").onView(v));
    r.onSceneReady = nullptr;
  });
  a.frames(3);
  EXPECT_EQ(a.room().viewingItem, nullptr);
  EXPECT_FALSE(a.game().sceneStep.indicator.isVisible());
  EXPECT_TRUE(vg::character(a.room().characters.at("Oste"))->watchingHotspots);
}

}  // namespace
