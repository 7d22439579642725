/*
 * Drives the keyboard selector over a row of plain rectangles and checks which button is selected,
 * how it is coloured and whether its action ran. Positions count from 1, and 0 means that nothing
 * is selected. Keys go straight to the selector's handler, while the engine is run only to let
 * time pass for the activation lock. That lock spans calls, so a test that activates twice must
 * let it run out in between.
 */
#include <gtest/gtest.h>

#include "game/foundation/selettore.hpp"
#include "support/test_game.hpp"

namespace {

struct SelettoreTest : ::testing::Test {
  vgtest::TestGame t;
  std::vector<eng::ObjPtr> buttons;
  std::vector<int> hits;

  // Starts a new list: buttons and hits then belong to the newest selector only. The numbers in
  // disabled are positions from 1, and the flags are set before the selector is created.
  std::shared_ptr<vg::Selettore> make(int n, bool horizontal = false, bool wasd = false,
                                      std::vector<int> disabled = {}) {
    hits.assign(std::size_t(n), 0);
    buttons.clear();
    for (int i = 0; i < n; ++i) {
      auto b = t.engine.display.newRect(&t.engine.display.stage(), 20.0f * float(i), 10, 10, 10);
      b->fill = eng::Paint::solid({0.1f, 0.2f, 0.3f, 1});
      // The event must carry the selector flag, which tells an activation from the keyboard apart
      // from other calls of the same action.
      vg::setAction(*b, [this, i](const vg::Json& ev) {
        EXPECT_TRUE(ev.value("selector", false));
        ++hits[std::size_t(i)];
      });
      buttons.push_back(b);
    }
    for (int d : disabled) vg::setObjFlag(*buttons[std::size_t(d - 1)], "disabled", true);
    return vg::creaSelettoreTastiera(t.game, buttons, horizontal, wasd);
  }
  static eng::KeyEvent down(const char* name) {
    eng::KeyEvent e;
    e.phase = eng::KeyPhase::Down;
    e.keyName = name;
    return e;
  }
  static void key(vg::Selettore& s, const char* name) { s.onKeyPresssing(down(name)); }
  bool lit(int pos) const {
    return buttons[std::size_t(pos - 1)]->fill.color == eng::Color{0.9f, 0.7f, 0.2f, 1};
  }
};

TEST_F(SelettoreTest, MovesSkipDisabledButtonsAndWrap) {
  struct Case {
    int n;
    std::vector<int> disabled;
    std::vector<const char*> keys;
    int idx;
  };
  // With button 2 disabled, three presses of down go 0 to 1, over 2 to 3, then round to 1. Up from
  // nothing starts at the end, and when all are disabled the search has to give up and stay at 0.
  const std::vector<Case> cases = {
      {3, {2}, {"down"}, 1}, {3, {2}, {"down", "down"}, 3}, {3, {2}, {"down", "down", "down"}, 1},
      {3, {}, {"up"}, 3},    {3, {3}, {"up"}, 2},           {3, {1, 2, 3}, {"down"}, 0},
  };
  for (const auto& c : cases) {
    auto s = make(c.n, false, false, c.disabled);
    for (auto* k : c.keys) key(*s, k);
    EXPECT_EQ(s->getSelButtonIdx(), c.idx) << c.keys.size() << " keys, " << c.disabled.size() << " disabled";
  }
}

TEST_F(SelettoreTest, AllDisabledKeepTheirColours) {
  auto s = make(3, false, false, {1, 2, 3});
  s->scrollDown();
  EXPECT_EQ(s->getSelButtonIdx(), 0);
  EXPECT_EQ(s->getSelButton(), nullptr);
  for (auto& b : buttons) EXPECT_EQ(b->fill.color, (eng::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SelettoreTest, HighlightAndHooks) {
  auto s = make(3);
  std::vector<eng::ObjPtr> selected;
  int unselected = 0;
  s->onSelected = [&](const eng::ObjPtr& b) { selected.push_back(b); };
  vg::setHook(*buttons[0], "onUnselected", [&] { ++unselected; });
  s->scrollDown();
  s->scrollDown();
  EXPECT_TRUE(lit(2));
  EXPECT_FALSE(lit(1));
  // A button that loses the highlight turns white and does not get back the colour it had before
  // the first move.
  EXPECT_EQ(buttons[0]->fill.color, (eng::Color{1, 1, 1, 1}));
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[1], buttons[1]);
  EXPECT_EQ(unselected, 2) << "every move calls it on every button";

  s->select(buttons[2]);
  EXPECT_EQ(s->getSelButtonIdx(), 3);
  EXPECT_TRUE(lit(3));
  EXPECT_EQ(selected.size(), 2u) << "select calls no hooks";
  auto stranger = t.engine.display.newRect(nullptr, 0, 0, 1, 1);
  s->select(stranger);
  // The position stays at 3 although nothing is lit, so the selected index and the highlight can
  // differ after selecting a stranger.
  EXPECT_EQ(s->getSelButtonIdx(), 3);
  EXPECT_FALSE(lit(3)) << "a button not in the list leaves every button plain";
  s->unselect();
  EXPECT_EQ(s->getSelButtonIdx(), 0);
}

TEST_F(SelettoreTest, ActivationLock) {
  struct Case {
    std::optional<double> timeOut;
    double gap;
    int hits;
  };
  // Each pair of gaps straddles the lock: 200 and 260 ms around the default of 250, 700 and 760
  // around 750. The default is also written into timeOutValue when none was set.
  for (Case c :
       {Case{std::nullopt, 200, 1}, Case{std::nullopt, 260, 2}, Case{750, 700, 1}, Case{750, 760, 2}}) {
    auto s = make(2);
    s->timeOutValue = c.timeOut;
    key(*s, "down");
    key(*s, "e");
    EXPECT_TRUE(s->isTimedOut());
    t.engine.runFor(c.gap);
    key(*s, "e");
    EXPECT_EQ(hits[0], c.hits) << c.gap;
    EXPECT_EQ(*s->timeOutValue, c.timeOut.value_or(250));
  }
}

// The first press finds nothing selected but still starts the lock, so the press after the move is
// lost and only the one 300 ms later counts.
TEST_F(SelettoreTest, ActivatingNothingStillLocks) {
  auto s = make(2);
  key(*s, "e");
  EXPECT_TRUE(s->isTimedOut());
  key(*s, "down");
  key(*s, "e");
  EXPECT_EQ(hits[0], 0);
  t.engine.runFor(300);
  EXPECT_FALSE(s->isTimedOut());
  key(*s, "e");
  EXPECT_EQ(hits[0], 1);
}

TEST_F(SelettoreTest, DisableKeepsTheButtonSelectableButMute) {
  auto s = make(2);
  // Unlike the disabled flag, which makes moves skip a button, this only mutes its action.
  buttons[0]->call("disable");
  s->scrollDown();
  EXPECT_EQ(s->getSelButtonIdx(), 1);
  EXPECT_TRUE(lit(1));
  s->activate();
  EXPECT_EQ(hits[0], 0);
  buttons[0]->call("enable");
  t.engine.runFor(300);
  s->activate();
  EXPECT_EQ(hits[0], 1);
  // An invisible button is not activated either.
  buttons[0]->alpha = 0;
  // Waits out the 250 ms lock, so the missing hit can only come from the alpha of 0.
  t.engine.runFor(300);
  s->activate();
  EXPECT_EQ(hits[0], 1);
}

TEST_F(SelettoreTest, WasdOffUsesOnlyTheArrows) {
  auto arrows = make(3, false, false);
  for (auto* k : {"s", "d", "w"}) key(*arrows, k);
  EXPECT_EQ(arrows->getSelButtonIdx(), 0);
  key(*arrows, "down");
  EXPECT_EQ(arrows->getSelButtonIdx(), 1);
  key(*arrows, "right");  // vertical lists ignore left and right
  EXPECT_EQ(arrows->getSelButtonIdx(), 1);

  auto wasd = make(3, true, true);
  key(*wasd, "d");
  key(*wasd, "d");
  EXPECT_EQ(wasd->getSelButtonIdx(), 2);
  key(*wasd, "a");
  EXPECT_EQ(wasd->getSelButtonIdx(), 1);
  key(*wasd, "s");  // horizontal lists ignore up and down
  EXPECT_EQ(wasd->getSelButtonIdx(), 1);

  // A remapped key map takes effect at once.
  t.game.util.dftKeyboard["ss"] = "k";
  auto remapped = make(3, false, true);
  key(*remapped, "k");
  EXPECT_EQ(remapped->getSelButtonIdx(), 1);
}

TEST_F(SelettoreTest, GridMovesByColumns) {
  struct Case {
    int from;
    const char* key;
    int to;
  };
  // Six buttons in two columns make the rows 1-2, 3-4 and 5-6. Down adds 2 and up takes 2 away,
  // wrapping within the column: 5 goes to 1 and 2 goes to 6. Right and left step by one and wrap
  // over the whole list.
  for (Case c : {Case{5, "down", 1}, Case{1, "up", 5}, Case{2, "up", 6}, Case{3, "down", 5},
                 Case{6, "right", 1}, Case{1, "left", 6}}) {
    auto s = make(6);
    s->quadNav = true;
    s->columnsNum = 2;
    s->setSelButton(c.from);
    key(*s, c.key);
    EXPECT_EQ(s->getSelButtonIdx(), c.to) << c.from << " " << c.key;
  }
}

TEST_F(SelettoreTest, DisabledKeyboardAndVeto) {
  auto s = make(3);
  s->tastieraDisabled = true;
  eng::KeyEvent e = down("down");
  EXPECT_FALSE(s->onKeyPresssing(e));
  s->tastieraDisabled = false;
  s->onCheckBlock = [] { return false; };
  EXPECT_FALSE(s->onKeyPresssing(e));
  s->onCheckBlock = nullptr;
  // A key release is let through with true but moves nothing, whereas a disabled keyboard or a
  // veto returns false.
  e.phase = eng::KeyPhase::Up;
  EXPECT_TRUE(s->onKeyPresssing(e));
  EXPECT_EQ(s->getSelButtonIdx(), 0);
  // The pause also stops direct calls, not just keys.
  s->isPaused = true;
  s->scrollDown();
  EXPECT_EQ(s->getSelButtonIdx(), 0);
}

TEST_F(SelettoreTest, KeyHandlerOutlivesNothing) {
  auto s = make(2);
  // The handler must neither keep the selector alive nor reach into it once it is gone, since it
  // may stay registered for longer.
  auto handler = s->keyHandler();
  handler(down("down"));
  EXPECT_EQ(s->getSelButtonIdx(), 1);
  s.reset();
  handler(down("down"));  // the selector is gone: nothing happens
}

}  // namespace
