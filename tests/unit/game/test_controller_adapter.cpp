#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/controller_adapter.hpp"
#include "support/test_game.hpp"

namespace {

using vg::ControllerAdapter;

// A started adapter and the synthetic key events it sends ("down d", "up a", ...).
struct AdapterFixture : ::testing::Test {
  vgtest::TestGame t;
  ControllerAdapter& ca = t.game.controllerAdapter;
  std::vector<std::string> sent;
  void SetUp() override {
    ca.init(eng::Json());
    t.engine.events.key.add([this](const eng::KeyEvent& e) {
      if (e.isMine) sent.push_back(eng::phaseName(e.phase) + (" " + e.keyName));
    });
  }
  void axis(const std::string& name, float v, const std::string& device = "gamepad") {
    eng::AxisEvent e;
    e.axis = name;
    e.value = v;
    e.device = device;
    t.engine.events.dispatch(e);
  }
  void button(eng::KeyPhase phase, const std::string& name) {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    e.device = "gamepad";
    t.engine.events.dispatchKey(e);
  }
};

TEST_F(AdapterFixture, ActionButtonIsTheMapsEnterEntry) {
  ASSERT_TRUE(t.game.util.getActionButton);
  EXPECT_EQ(t.game.util.getActionButton(), "") << "the default map has none";
  ca.dftMap.emplace_back("enter", "buttonStart");
  EXPECT_EQ(t.game.util.getActionButton(), "buttonStart");
}

TEST_F(AdapterFixture, StickDirectionsBecomeKeysOfTheirActions) {
  struct Step {
    float value;
    std::vector<std::string> expect;
  };
  // Right past the threshold, straight to the left, back to rest, rest again.
  const std::vector<Step> steps = {
      {0.5f, {"up a", "down d"}},  // the first movement releases the opposite side first
      {0.9f, {}},                  // same direction: nothing
      {-0.6f, {"up d", "down a"}},
      {0.4f, {"up a"}},  // exactly 0.4 is centred; "d" was already up
      {0.0f, {}},
  };
  for (const auto& s : steps) {
    sent.clear();
    axis("leftX", s.value);
    EXPECT_EQ(sent, s.expect) << "value " << s.value;
  }
}

TEST_F(AdapterFixture, FirstGamepadStickSwitchesControllerModeOnAndIsTranslated) {
  ASSERT_FALSE(t.game.util.isController);
  axis("leftY", -1);
  EXPECT_TRUE(t.game.util.isController);
  EXPECT_EQ(sent, (std::vector<std::string>{"up s", "down w"}));
  // Keyboard and touch devices neither switch it on nor move anything.
  t.game.util.isController = false;
  sent.clear();
  axis("leftY", 1, "keyboard");
  EXPECT_FALSE(t.game.util.isController);
  EXPECT_TRUE(sent.empty());
}

TEST_F(AdapterFixture, ButtonPressSendsOnePhaseChangeEach) {
  button(eng::KeyPhase::Down, "buttonA");  // switches controller mode on and is translated
  button(eng::KeyPhase::Down, "buttonA");  // a held button repeating its down
  button(eng::KeyPhase::Up, "buttonA");
  EXPECT_EQ(sent, (std::vector<std::string>{"down e", "up e"}));
  // Keyboard remapping changes what the controller sends.
  vg::KeyMap km = vg::defaultKeyboard();
  km["ee"] = "k";
  t.game.util.dftKeyboard.swap(km);
  sent.clear();
  button(eng::KeyPhase::Down, "buttonA");
  EXPECT_EQ(sent, (std::vector<std::string>{"down k"}));
}

TEST_F(AdapterFixture, NothingIsSentWhileConfiguringOrForOwnEvents) {
  t.game.util.isController = true;
  ca.isConfiguring = true;
  button(eng::KeyPhase::Down, "buttonB");
  axis("leftX", 1);
  EXPECT_TRUE(sent.empty());
  ca.isConfiguring = false;
  eng::KeyEvent mine;
  mine.phase = eng::KeyPhase::Down;
  mine.keyName = "buttonB";
  mine.isMine = true;
  t.engine.events.dispatchKey(mine);
  EXPECT_TRUE(sent.size() == 1);  // only the event sent above, nothing translated from it
}

TEST_F(AdapterFixture, KeyboardKeysOrUnmappedButtonsSendNothingAndKeyboardDoesNotSwitchModeOn) {
  eng::KeyEvent e;
  e.phase = eng::KeyPhase::Down;
  e.keyName = "buttonA";
  e.device = "keyboard";
  t.engine.events.dispatchKey(e);
  EXPECT_FALSE(t.game.util.isController);
  button(eng::KeyPhase::Down, "buttonMode");  // no action mapped
  EXPECT_TRUE(t.game.util.isController);
  EXPECT_TRUE(sent.empty());
}

TEST_F(AdapterFixture, HeldActionsAreReleasedWhenTheControllerGoesAway) {
  button(eng::KeyPhase::Down, "buttonA");
  axis("leftX", 1);
  ASSERT_EQ(sent, (std::vector<std::string>{"down e", "up a", "down d"}));

  sent.clear();
  eng::InputDeviceEvent gone;
  gone.connected = false;
  t.engine.events.dispatch(gone);
  EXPECT_EQ(sent, (std::vector<std::string>{"up e", "up d"}));

  // Controller mode switched off by someone else: released at the next frame.
  button(eng::KeyPhase::Down, "buttonY");
  t.game.util.isController = false;
  sent.clear();
  t.engine.frame();
  EXPECT_EQ(sent, (std::vector<std::string>{"up i"}));
  // After a release the stick position is forgotten, so the same push is sent again.
  sent.clear();
  axis("leftX", 1);
  EXPECT_EQ(sent, (std::vector<std::string>{"down d"}));
}

TEST(ControllerAdapterMap, SavedMapIsCheckedEntryByEntry) {
  vgtest::TestGame t;
  auto& ca = t.game.controllerAdapter;
  eng::Json saved = {{"ee", "buttonX"}, {"ff", "e"}, {"hh", 3}, {"ww", "rightY-"}, {"nonsense", "buttonA"}};
  eng::Json result = ca.init(saved);
  EXPECT_EQ(result["ee"], "buttonX");
  EXPECT_EQ(result["ff"], "buttonB");  // a keyboard key is no controller input
  EXPECT_EQ(result["hh"], "buttonSelect");
  EXPECT_EQ(result["ww"], "rightY-");
  EXPECT_FALSE(result.contains("nonsense"));
  EXPECT_EQ(result.size(), 11u);
  // Not a table: the default map.
  EXPECT_EQ(ControllerAdapter::mapToJson(ControllerAdapter::sanitizeMap("buttonA")),
            ControllerAdapter::mapToJson(ControllerAdapter::defaultMap()));
}

TEST(ControllerAdapterNames, DisplayNamesAndKeyKinds) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"leftY-", "Left Stick \u2191"},
      {"rightX+", "Right Stick \u2192"},
      {"buttonStart", "Start Button"},
      {"button12", "Button 12"},
      {"up", "DPad \u2191"},
      {"rightShoulderButton1", "RB1"},
      {"e", "e"},
      {"foo-bar+", "foombarp"},
  };
  vgtest::TestGame t;
  for (const auto& [in, out] : names) EXPECT_EQ(t.game.controllerAdapter.getNomeBottone(in), out) << in;

  auto key = [](const std::string& n) {
    eng::KeyEvent e;
    e.keyName = n;
    return e;
  };
  EXPECT_TRUE(ControllerAdapter::isKeyboardKey(key("up")));
  EXPECT_TRUE(ControllerAdapter::isKeyboardKey(key("e")));
  EXPECT_FALSE(ControllerAdapter::isKeyboardKey(key("buttonA")));
  EXPECT_TRUE(ControllerAdapter::isControllerKey(key("up")));
  EXPECT_TRUE(ControllerAdapter::isControllerKey(key("buttonA")));
  EXPECT_TRUE(ControllerAdapter::isControllerKey(key("button16")));
  EXPECT_FALSE(ControllerAdapter::isControllerKey(key("button17")));
  EXPECT_FALSE(ControllerAdapter::isControllerKey(key("e")));
}

}  // namespace
