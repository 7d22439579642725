/*
 * Plays whole rebinding passes on the keyboard and controller screens by sending raw key and axis
 * events to the engine, as a device would. A screen asks for one row after another: an accepted
 * input moves it to the next row after a short step, a refused one leaves it waiting on the same
 * row. The tests then read the labels, the maps in use and the saved settings file. Listener
 * counts are compared with those taken before a binding screen opened, to show that closing or
 * tearing down leaves none behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/panel_room.hpp"

namespace {

struct BindingRoom : vgtest::PanelRoom {
  vg::BindingScreen& kb = t.game.keyboardSettings;
  vg::BindingScreen& pad = t.game.controllerSettings;
  std::size_t keyListeners0 = 0, axisListeners0 = 0;

  BindingRoom() {
    // Both devices are reported present before the settings open, so either screen can be shown
    // from the same fixture.
    t.game.util.isKeyboard = true;
    t.game.util.isController = true;
    openSettings();
    // Taken with the panel open but no binding screen yet, so later differences belong to the
    // binding screens alone.
    keyListeners0 = t.engine.events.key.size();
    axisListeners0 = t.engine.events.axis.size();
  }
  void open(vg::BindingScreen& s) {
    s.show(*panel().grpLvl1);
    t.engine.runFor(600);  // the fade-in, after which the listeners come
  }
  void send(eng::KeyPhase phase, const std::string& name, const std::string& device = "keyboard") {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    e.device = device;
    t.engine.events.dispatchKey(e);
  }
  // Pressed and released, then past the 250 ms step to the next row.
  void key(const std::string& name, const std::string& device = "keyboard") {
    send(eng::KeyPhase::Down, name, device);
    send(eng::KeyPhase::Up, name, device);
    t.engine.runFor(300);
  }
  void stick(const std::string& axis, float v) {
    eng::AxisEvent e;
    e.axis = axis;
    e.value = v;
    t.engine.events.dispatch(e);
    // A push needs no release event; the wait only covers the step to the next row.
    t.engine.runFor(300);
  }
  std::string value(vg::BindingScreen& s, int row) { return s.valueLabel(row)->text(); }
  eng::Color colour(vg::BindingScreen& s, int row) { return s.valueLabel(row)->fill.color; }
};

const eng::Color kGreen{0.1f, 0.6f, 0.2f, 1}, kRed{1, 0.25f, 0.25f, 1};

TEST(KeyboardBinding, OnePassWithArrowsRefusesTheActKeyOnAnArrowAndSaves) {
  BindingRoom r;
  r.open(r.kb);
  EXPECT_EQ(r.t.game.state()["panel"], "keyboardSettings");
  EXPECT_TRUE(r.t.game.controllerAdapter.isConfiguring);
  EXPECT_EQ(r.kb.titleText(), "Keyboard: Press a key");
  EXPECT_EQ(r.colour(r.kb, 1), kGreen);
  // Fills rows 1 to 5, the first four with the directions, and leaves the act row waiting.
  for (const char* k : {"up", "down", "left", "right", "x"}) r.key(k);
  ASSERT_EQ(r.kb.row(), 6);
  // The arrow was bound to a direction in this pass, so the act row refuses it and keeps waiting,
  // marked red.
  r.key("up");
  EXPECT_EQ(r.kb.row(), 6);
  EXPECT_EQ(r.kb.titleText(), "Keyboard: That key cannot be used (\"UP\")");
  EXPECT_EQ(r.colour(r.kb, 6), kRed);
  // Rows 6 to 10; the tenth accepted key ends the pass, which saves and closes the screen.
  for (const char* k : {"k", "i", "f", "h", "o"}) r.key(k);
  r.t.engine.runFor(600);
  EXPECT_FALSE(r.kb.isShowed);
  EXPECT_FALSE(r.t.game.controllerAdapter.isConfiguring);
  const auto& km = r.t.game.util.dftKeyboard;
  EXPECT_EQ(vg::keyFor(km, "ww"), "up");
  EXPECT_EQ(vg::keyFor(km, "ee"), "k");
  EXPECT_EQ(vg::keyFor(km, "zz"), "z");  // not rebound: kept
  auto saved = vgtest::decodeFile(r.t.data.path / vg::kSettingsFile);
  EXPECT_EQ(saved["keyboardConfig"]["dd"], "right");
  EXPECT_EQ(saved["keyboardConfig"]["ee"], "k");
  EXPECT_EQ(r.t.engine.events.key.size(), r.keyListeners0);
}

TEST(KeyboardBinding, RefusedKeys) {
  struct Case {
    std::vector<std::string> before;  // keys bound on the earlier rows
    std::string key;
    bool refused;
  } cases[] = {
      {{}, "enter", true},
      {{}, "space", true},
      {{"w"}, "w", true},   // bound on row 1 in this pass
      {{"w"}, "a", false},  // row 3 still holds it from before: row 3 must take another
      {{"w", "s", "a", "d", "leftShift", "e"}, "z", true},  // the zz action keeps z
      {{}, "up", false},                                    // the arrow that moves up anyway
      {{"w"}, "up", true},  // the up arrow on the down row would move both ways
  };
  for (const auto& c : cases) {
    // A new room per case, so bindings from an earlier case cannot cause a refusal.
    BindingRoom r;
    r.open(r.kb);
    for (const auto& k : c.before) r.key(k);
    // Read after the earlier keys, as this is the row the tested key is offered to; a refusal
    // shows as no change to it.
    const int row = r.kb.row();
    r.key(c.key);
    EXPECT_EQ(r.kb.row() == row, c.refused) << c.key << " after " << c.before.size();
    if (c.refused) {
      EXPECT_NE(r.kb.titleText().find("That key cannot be used"), std::string::npos);
      // The refused key is still shown on the row, so the player sees what was turned down.
      EXPECT_EQ(r.value(r.kb, row), c.key);
    }
  }
}

TEST(KeyboardBinding, OnlyTheLastKeyPressedCountsAndOnlyAfterTheFadeAndTheStep) {
  BindingRoom r;
  r.kb.show(*r.panel().grpLvl1);
  r.key("q");  // before the fade-in ends: not seen
  r.t.engine.runFor(600);
  EXPECT_EQ(r.kb.row(), 1);
  r.send(eng::KeyPhase::Down, "q");
  r.send(eng::KeyPhase::Down, "r");
  // q is released while r is the latest key down, so the row keeps its old w. Only the release of
  // r binds it.
  r.send(eng::KeyPhase::Up, "q");
  EXPECT_EQ(r.value(r.kb, 1), "w");
  r.send(eng::KeyPhase::Up, "r");
  EXPECT_EQ(r.value(r.kb, 1), "r");
  r.send(eng::KeyPhase::Down, "t");  // within the 250 ms step: ignored
  r.send(eng::KeyPhase::Up, "t");
  r.t.engine.runFor(300);
  EXPECT_EQ(r.kb.row(), 2);
  // Had the t been queued rather than dropped, row 2 would show it by now.
  EXPECT_EQ(r.value(r.kb, 2), "s");
}

TEST(KeyboardBinding, EscapeLeavesTheMapAndTheFileAlone) {
  BindingRoom r;
  r.open(r.kb);
  // Accepted on row 1 but held only within the pass: escape throws it away, so the map keeps w and
  // nothing is written to the file.
  r.key("q");
  r.send(eng::KeyPhase::Down, "escape");
  r.send(eng::KeyPhase::Up, "escape");
  EXPECT_EQ(r.kb.titleText(), "Keyboard: That key cannot be used (\"ESCAPE\")");
  r.t.engine.runFor(600);
  EXPECT_FALSE(r.kb.isShowed);
  EXPECT_EQ(vg::keyFor(r.t.game.util.dftKeyboard, "ww"), "w");
  EXPECT_FALSE(vgtest::decodeFile(r.t.data.path / vg::kSettingsFile).contains("keyboardConfig"));
  EXPECT_TRUE(r.panel().isShowed());  // back on the panel's list
}

TEST(ControllerBinding, SticksButtonsAndDisplayNames) {
  BindingRoom r;
  r.open(r.pad);
  EXPECT_EQ(r.value(r.pad, 1), "Left Stick \u2191");
  EXPECT_EQ(r.colour(r.pad, 1), kGreen);
  // The limit for binding lies between 0.5 and 0.7, so a half push does not take a row.
  r.stick("leftY", -0.5f);  // in play a push, here not
  EXPECT_EQ(r.pad.row(), 1);
  r.stick("leftY", -0.7f);
  EXPECT_EQ(r.pad.row(), 2);
  r.key("q");  // keyboard keys are ignored
  EXPECT_EQ(r.pad.row(), 2);
  r.key("buttonA", "gamepad");
  // The first press took row 2; this one offers the same button to row 3, which refuses it as
  // already bound in this pass.
  r.key("buttonA", "gamepad");
  EXPECT_EQ(r.pad.row(), 3);
  EXPECT_EQ(r.pad.titleText(), "Controller: That key cannot be used (\"BUTTON A\")");
  // Sent by the keyboard device, yet accepted where q was ignored. It binds row 3, saved below as
  // aa.
  r.key("left");  // the arrow key counts as the d-pad
  for (const char* b : {"button1", "button2"}) r.key(b, "gamepad");
  r.key("up");  // the act button on a d-pad direction
  EXPECT_EQ(r.pad.row(), 6);
  // Rows 6 to 10, with button4 taking the act row that refused the d-pad direction.
  for (const char* b : {"button4", "button5", "button6", "button7", "button8"}) r.key(b, "gamepad");
  r.t.engine.runFor(600);
  EXPECT_FALSE(r.pad.isShowed);
  const auto& map = r.t.game.controllerAdapter.dftMap;
  EXPECT_EQ(vg::inputFor(map, "ww"), "leftY-");
  EXPECT_EQ(vg::inputFor(map, "ss"), "buttonA");
  EXPECT_EQ(vg::inputFor(map, "ee"), "button4");
  EXPECT_EQ(vg::inputFor(map, "zz"), "buttonX");
  auto saved = vgtest::decodeFile(r.t.data.path / vg::kSettingsFile);
  EXPECT_EQ(saved["controllerConfig"]["aa"], "left");
  EXPECT_EQ(saved["isControllerConfirmed"], true);
}

TEST(ControllerBinding, ReopeningKeepsOneListenerOfEachKind) {
  BindingRoom r;
  for (int i = 0; i < 3; ++i) {
    r.pad.show(*r.panel().grpLvl1);
    r.t.engine.runFor(100);
    // Hiding at 100 ms leaves a fade-in unfinished. If its end still added listeners, the count
    // below would be higher than one of each kind.
    r.pad.hide();  // gone before its fade-in ended
  }
  r.open(r.pad);
  EXPECT_EQ(r.t.engine.events.key.size(), r.keyListeners0 + 1);
  EXPECT_EQ(r.t.engine.events.axis.size(), r.axisListeners0 + 1);
  r.key("escape");
  r.t.engine.runFor(600);
  // Opens once more after a regular exit, which must have removed the first pair of listeners.
  r.open(r.pad);
  EXPECT_EQ(r.t.engine.events.key.size(), r.keyListeners0 + 1);
  EXPECT_EQ(r.t.engine.events.axis.size(), r.axisListeners0 + 1);
}

TEST(BindingScreens, GoWithThePanelAtTheRoomsTeardown) {
  for (bool controller : {false, true}) {
    BindingRoom r;
    auto& screen = controller ? r.pad : r.kb;
    r.open(screen);
    // Removes the scene while the screen is still listening. Its teardown must also clear
    // isConfiguring, which would otherwise outlive the room, since the adapter belongs to the
    // game.
    r.t.engine.scenes.removeScene(vg::kGameSceneName);
    EXPECT_FALSE(r.panel().isShowed());
    EXPECT_FALSE(screen.isShowed);
    EXPECT_FALSE(r.t.game.controllerAdapter.isConfiguring);
    EXPECT_EQ(r.t.engine.events.key.size(), r.keyListeners0);
    EXPECT_EQ(r.t.engine.events.axis.size(), r.axisListeners0);
  }
}

}  // namespace
