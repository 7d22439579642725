// Cinematic states and letterbox bars, the pause around the settings panel, the room keys and
// the order in which the key slot and the on-screen buttons see a key.
#include <gtest/gtest.h>

#include "support/adventure_room.hpp"

namespace {

using vgtest::AdventureRoom;

TEST(Cinematic, ScriptedSceneHandsTheControlsBackAfterTheLastLine) {
  AdventureRoom a;
  auto& cin = a.game().cinematic;
  auto& r = a.room();
  r.startCinematicAndPause();
  EXPECT_TRUE(a.game().joystick.paused);
  a.run({"wait 600"});
  EXPECT_FLOAT_EQ(cin.topBar->y, cin.topCinematicY());
  const auto tweens = a.engine().transitions.liveFor(cin.topBar.get());
  cin.barsIn();  // already in: no new tween
  EXPECT_EQ(a.engine().transitions.liveFor(cin.topBar.get()), tweens);
  r.updateConversation(
      vgtest::kBarrelDescr, 0, [&r] { r.endCinematicAndResume(); }, eng::Json(), "");
  a.skipLine();
  EXPECT_FALSE(cin.manual);
  EXPECT_FALSE(a.game().joystick.paused);
  a.run({"wait 600"});
  EXPECT_FALSE(cin.isInCinematic());
  EXPECT_FLOAT_EQ(cin.topBar->y, cin.topDefaultY);
  EXPECT_FLOAT_EQ(cin.bottomBar->y, cin.bottomDefaultY);
}

TEST(Cinematic, PuzzleRoomsOnlySetTheFlags) {
  AdventureRoom a([](vg::RoomDecl& r, vg::Room&) { r.isPuzzle = true; });
  auto& cin = a.game().cinematic;
  cin.startCinematicAuto();
  cin.keepCinematic();
  a.run({"wait 600"});
  EXPECT_TRUE(cin.automatic);
  EXPECT_FALSE(cin.manual);
  EXPECT_FLOAT_EQ(cin.topBar->y, cin.topDefaultY);
}

TEST(RoomKeys, SpaceCallsTheTapActionWhenThereIsOne) {
  AdventureRoom a;
  int taps = 0;
  a.game().joystick.onScreenTouched = nullptr;
  a.room().key_space();  // none set: nothing
  a.game().joystick.onScreenTouched = [&] { ++taps; };
  a.room().key_space();
  EXPECT_EQ(taps, 1);
}

// A panel whose close hook runs once per finished fade, as a panel without a guard would.
struct CountingPanel : vg::SettingsPanelSeam {
  vgtest::TestGame* t = nullptr;
  bool shown = false;
  int fades = 0, closes = 0;
  bool isShowed() const override { return shown; }
  void show() override { shown = true; }
  void hide() override {
    shown = false;
    ++closes;
    if (onClose) onClose();
  }
  void sbiadisciEChiudi() override { ++fades; }
  void translate() override {}
  void pressButton() override {}
  void scrollUp() override {}
  void scrollDown() override {}
  void scrollLeft() override {}
  void scrollRight() override {}
  eng::DisplayObject* group() const override { return nullptr; }
};

TEST(RoomPause, SecondEscapeDuringTheFadeClosesOnce) {
  AdventureRoom a;
  CountingPanel panel;
  a.game().seams.settings = &panel;
  a.run({"press escape 50"});
  EXPECT_TRUE(a.game().util.isPaused);
  a.run({"press escape 50", "press escape 50"});
  EXPECT_EQ(panel.fades, 1);
  panel.hide();
  EXPECT_FALSE(a.game().util.isPaused);
  a.game().seams.settings = &a.game().settingsPlaceholder;
}

TEST(RoomPause, ClosingRestoresTheInputFlagItFound) {
  AdventureRoom a;
  auto* scene = a.game().baseScene.current();
  scene->roomInput = false;  // an entrance still walking in
  a.game().roomPause.open(a.room());
  a.game().roomPause.close();
  a.run({"wait 1000"});
  EXPECT_FALSE(a.game().util.isPaused);
  EXPECT_FALSE(scene->roomInput);
}

TEST(RoomPause, PausesTimersAndHandsTheKeySlotBack) {
  AdventureRoom a;
  auto& util = a.game().util;
  int fired = 0;
  util.makeTimer(200, [&] { ++fired; });
  int roomKeys = 0;
  util.onKeyForCurrentMenu = [&](const eng::KeyEvent&) { ++roomKeys; };
  a.game().roomPause.open(a.room());
  a.run({"wait 500", "press w 50"});
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(roomKeys, 0);
  a.game().roomPause.close();
  a.run({"wait 500"});
  EXPECT_EQ(fired, 1);
  a.run({"press w 50"});
  EXPECT_GE(roomKeys, 1);
}

// Goals open at the pause leave through their own exit, so the slot they took goes back first.
TEST(RoomPause, OpenGoalsCloseFirstSoTheSlotReturnsToItsOwner) {
  AdventureRoom a;
  auto& util = a.game().util;
  int ownerKeys = 0;
  util.onKeyForCurrentMenu = [&](const eng::KeyEvent&) { ++ownerKeys; };
  auto& goals = a.game().goals;
  goals.show();
  ASSERT_TRUE(goals.isShowed);
  a.game().roomPause.open(a.room());
  EXPECT_FALSE(goals.isShowed);
  a.game().roomPause.close();
  a.run({"wait 300", "press w 50"});
  EXPECT_GE(ownerKeys, 1);
}

// The key that opens a panel must not also press the panel's selected button.
TEST(KeyOrder, TheKeySlotSeesAKeyBeforeTheButtonsAct) {
  AdventureRoom a;
  auto& util = a.game().util;
  int panelPresses = 0;
  auto* act = a.game().joystick.button(1);
  ASSERT_NE(act, nullptr);
  act->cbAction = [&] {
    util.onKeyForCurrentMenu = [&](const eng::KeyEvent& e) {
      if (e.phase == eng::KeyPhase::Down && e.keyName == "e") ++panelPresses;
    };
  };
  a.run({"key down e", "key up e"});
  EXPECT_TRUE(static_cast<bool>(util.onKeyForCurrentMenu));
  EXPECT_EQ(panelPresses, 0);
  a.run({"key down e"});
  EXPECT_EQ(panelPresses, 1);
}

}  // namespace
