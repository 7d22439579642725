/*
 * Exercises the popup from opening to hiding, on a game without a real screen or keyboard. show
 * builds rows and buttons in one group, puts the buttons into a selector and takes over the key
 * slot in util; hide gives that slot back. Text entry runs beside this: typed events change input
 * at once, and a delayed sync copies it to the label. Tests reach buttons by position, which
 * depends on the order answers, confirm, close and on which of them were asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/foundation/popup.hpp"
#include "game/foundation/selettore.hpp"
#include "support/test_game.hpp"

namespace {

using vg::PopupRow;

struct PopupFixture : ::testing::Test {
  vgtest::TestGame t;
  vg::PopUp& pop = t.game.popUp;
  const eng::ScreenMetrics& m = t.engine.display.metrics;
  std::vector<std::string> log;

  PopupRow answer(const std::string& text) {
    PopupRow r;
    r.text = text;
    // text is captured by value because the action runs long after this helper has returned.
    r.action = [this, text](const eng::Json&) { log.push_back("answer " + text); };
    return r;
  }
  PopupRow textBox(const std::string& text) {
    PopupRow r;
    r.text = text;
    r.type = "textBox";
    return r;
  }
  static std::string textOf(const eng::ObjPtr& o) {
    auto* t = o ? o->as<eng::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  void key(const std::string& name, eng::KeyPhase phase = eng::KeyPhase::Down) {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    // The handler is copied before the call, since a confirm key can hide the popup and so replace
    // the slot while its handler is still running. An empty slot makes the key a no-op.
    if (auto h = t.game.util.onKeyForCurrentMenu) h(e);
  }
  // The cast to a reference throws if the engine runs on another platform, so a wrong set-up fails
  // loudly instead of reading as "off".
  bool textInputOn() { return dynamic_cast<eng::NullPlatform&>(t.engine.platform()).textInput; }
};

TEST_F(PopupFixture, SelectorHoldsAnswersThenConfirmThenClose) {
  pop.show(
      std::nullopt, std::nullopt, "Title", {answer("one"), answer("two")}, [] {}, "OK", "Back");
  ASSERT_TRUE(pop.isShowed);
  ASSERT_EQ(pop.buttons->buttons.size(), 4u);
  std::vector<std::string> order;
  for (auto& b : pop.buttons->buttons) order.push_back(textOf(b));
  EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "OK", "Back"}));
  // Index 0 means that nothing is selected, so positions count from 1. From that state scrolling
  // down enters at the first button and scrolling up at the last.
  EXPECT_EQ(pop.buttons->getSelButtonIdx(), 0);
  pop.buttons->scrollDown();
  EXPECT_EQ(textOf(pop.buttons->getSelButton()), "one");
  pop.buttons->unselect();
  pop.buttons->scrollUp();
  EXPECT_EQ(textOf(pop.buttons->getSelButton()), "Back");

  // A second show while open changes nothing.
  auto first = pop.grp;
  pop.show(std::nullopt, std::nullopt, "Other", {answer("x")}, [] {});
  EXPECT_EQ(pop.grp, first);
  EXPECT_EQ(pop.title(), "Title");
  EXPECT_EQ(pop.buttons->buttons.size(), 4u);
}

TEST_F(PopupFixture, BottomButtonsStandInsideTheEdgesOrAtTheCentre) {
  const float w = 300;
  pop.show(w, 150, "T", {}, [] {});  // texts 231 and 232
  ASSERT_EQ(pop.buttons->buttons.size(), 2u);
  auto confirm = pop.buttons->buttons[0], close = pop.buttons->buttons[1];
  // Buttons are measured by their outer edge, not their centre: with w = 300 the confirm button
  // ends at centre + 130 and the close button starts at centre - 130, each 20 inside the frame.
  EXPECT_NEAR(confirm->contentBounds().xMax, m.centerX() + w / 2 - 20, 0.5);
  EXPECT_NEAR(close->contentBounds().xMin, m.centerX() - w / 2 + 20, 0.5);
  EXPECT_NEAR(confirm->y, m.centerY() + 150 / 2 - 20, 0.01);
  pop.hide();

  pop.show(
      std::nullopt, std::nullopt, "T", {}, [] {}, std::nullopt, "");
  // A label left out takes the default text, while an empty one leaves the button out. Here only
  // confirm remains, and a lone button goes to the middle.
  ASSERT_EQ(pop.buttons->buttons.size(), 1u);
  EXPECT_NEAR(pop.buttons->buttons[0]->x, m.centerX(), 0.01);
  pop.hide();

  pop.show(std::nullopt, std::nullopt, "T", {answer("only")}, {}, "", "");
  EXPECT_EQ(pop.buttons->buttons.size(), 1u);
}

TEST_F(PopupFixture, HideGivesTheKeySlotBackAlsoWhenItWasEmpty) {
  int prevCalls = 0;
  t.game.util.onKeyForCurrentMenu = [&](const eng::KeyEvent&) { ++prevCalls; };
  pop.show(std::nullopt, std::nullopt, "T", {answer("a")}, [] {});
  key("s");
  EXPECT_EQ(prevCalls, 0);  // the popup has the keys
  pop.hide();
  key("s");
  EXPECT_EQ(prevCalls, 1);

  t.game.util.onKeyForCurrentMenu = nullptr;
  pop.show(std::nullopt, std::nullopt, "T", {answer("a")}, [] {});
  EXPECT_TRUE(static_cast<bool>(t.game.util.onKeyForCurrentMenu));
  pop.hide();
  EXPECT_FALSE(static_cast<bool>(t.game.util.onKeyForCurrentMenu));
  pop.hide();  // twice is harmless
  EXPECT_FALSE(pop.isShowed);
}

TEST_F(PopupFixture, ConfirmClosesBeforeItsCallbackWhichMayOpenTheNext) {
  bool wasOpen = true;
  pop.show(std::nullopt, std::nullopt, "First", {answer("a")}, [&] {
    wasOpen = pop.isShowed;
    pop.show(std::nullopt, std::nullopt, "Second", {}, [] {});
  });
  // Selected directly, because the one answer row comes before confirm in the selector.
  pop.buttons->select(pop.buttons->buttons[1]);  // answer, confirm, close
  key("e");
  // The order matters: show does nothing while a popup is open, so the second one can appear only
  // if the first was hidden before the callback ran.
  EXPECT_FALSE(wasOpen);
  EXPECT_TRUE(pop.isShowed);
  EXPECT_EQ(pop.title(), "Second");
  // The second popup saved the handler that was active before the first one: none.
  pop.hide();
  EXPECT_FALSE(static_cast<bool>(t.game.util.onKeyForCurrentMenu));
}

TEST_F(PopupFixture, KeyNavigationActivatesAnswersWithTheMovementKeys) {
  pop.show(
      std::nullopt, std::nullopt, "T", {answer("a"), answer("b")}, [] {}, "", "");
  // The first key down selects "a" and the second "b". Both bottom buttons are left out, so the
  // selector holds just the two answers.
  key("s");
  key("s");
  key("e");
  EXPECT_EQ(log, (std::vector<std::string>{"answer b"}));
  EXPECT_TRUE(pop.isShowed);  // answers do not close the popup by themselves
}

TEST_F(PopupFixture, KeepOpenOnConfirmLeavesItOpenUntilHide) {
  int confirms = 0, closes = 0;
  // Must be set before each opening that needs it, as hide clears it, unlike keepOpenOnClose
  // further down.
  pop.keepOpenOnConfirm = true;
  pop.show(
      std::nullopt, std::nullopt, "T", {}, [&] { ++confirms; }, "OK", "Back", false, [&] { ++closes; });
  vg::runAction(*pop.buttons->buttons[0], eng::Json::object());
  EXPECT_EQ(confirms, 1);
  EXPECT_TRUE(pop.isShowed);
  pop.hide();
  EXPECT_FALSE(pop.keepOpenOnConfirm);

  pop.keepOpenOnClose = true;
  pop.show(
      std::nullopt, std::nullopt, "T", {}, [&] { ++confirms; }, "OK", "Back", false, [&] { ++closes; });
  vg::runAction(*pop.buttons->buttons[1], eng::Json::object());
  // Exactly one: hiding the first popup did not run its close callback, so only the close button
  // does.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(pop.isShowed);
  pop.hide();
  EXPECT_TRUE(pop.keepOpenOnClose);  // hide keeps this one
  pop.keepOpenOnClose = false;

  // A confirm button without a callback only closes.
  pop.show(std::nullopt, std::nullopt, "T", {}, {}, "OK", "");
  vg::runAction(*pop.buttons->buttons[0], eng::Json::object());
  EXPECT_FALSE(pop.isShowed);
}

TEST_F(PopupFixture, PlainRowsTakeTheirColourAndValue) {
  PopupRow plain;
  plain.text = "hello";
  plain.val = 42;
  PopupRow red = plain;
  red.color = eng::Color{1, 0, 0, 1};
  pop.show(std::nullopt, std::nullopt, "T", {plain, red}, [] {});
  std::vector<eng::Text*> rows;
  // The title is a text in the same group, so the rows are picked out by their content.
  for (auto& c : pop.grp->children())
    if (auto* tx = c->as<eng::Text>(); tx && tx->text() == "hello") rows.push_back(tx);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->fill.color, (eng::Color{0.8f, 0.75f, 0.6f, 1}));
  EXPECT_EQ(rows[1]->fill.color, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(rows[0]->vars["val"], 42);
  EXPECT_LT(rows[0]->y, rows[1]->y);
}

TEST_F(PopupFixture, TypingUpdatesInputAtOnceAndTheLabelAHundredMsLater) {
  pop.show(std::nullopt, std::nullopt, "Console", {textBox("type here")}, [] {});
  auto label = pop.textBoxLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "type here");  // the row's own text shows first
  // The first sync comes 100 ms after opening and copies the still empty input over the row's
  // text; 120 ms leaves a margin for it.
  t.engine.runFor(120);
  EXPECT_EQ(label->text(), "");

  // A tap on the box gives it the keyboard.
  eng::ObjPtr box;
  for (auto& c : pop.grp->children())
    if (c->name == "textBox") box = c;
  ASSERT_TRUE(box);
  eng::TouchEvent tap;
  tap.phase = eng::TouchPhase::Began;
  // The start point equals the current point, so the touch counts as a tap on the box with no
  // movement.
  tap.x = tap.xStart = box->x;
  tap.y = tap.yStart = box->y;
  t.engine.events.dispatch(tap);
  EXPECT_TRUE(pop.textBoxFocused());
  EXPECT_TRUE(textInputOn());

  eng::TextInputEvent typed;
  typed.text = "abc";
  t.engine.events.dispatch(typed);
  EXPECT_EQ(pop.input, "abc");
  EXPECT_EQ(label->text(), "");
  t.engine.runFor(120);
  EXPECT_EQ(label->text(), "abc");

  eng::TextInputEvent back;
  back.backspace = true;
  t.engine.events.dispatch(back);
  EXPECT_EQ(pop.input, "ab");

  // While typing, keys are text: "e" does not press the selected button.
  int confirms = 0;
  pop.hide();
  pop.show(
      std::nullopt, std::nullopt, "Console", {textBox("")}, [&] { ++confirms; }, "OK", "");
  // Confirm is selected before the box gets the focus, so that only the focus can keep "e" from
  // pressing it.
  pop.buttons->scrollDown();
  pop.focusTextBox();
  key("e");
  EXPECT_EQ(confirms, 0);
  eng::TextInputEvent enter;
  enter.submit = true;
  t.engine.events.dispatch(enter);
  // Submitting ends the typing but does not confirm; the count reaches 1 only with the next "e",
  // which is a command again.
  EXPECT_FALSE(pop.textBoxFocused());
  EXPECT_FALSE(textInputOn());
  key("e");
  EXPECT_EQ(confirms, 1);
}

// The text line's height as drawn without its box.
float naturalHeight(eng::Text& l) {
  // With a box height of 0 the text measures its own height. The box is put back and measured
  // again, so the label leaves here as it came.
  const float box = l.boxHeight;
  l.boxHeight = 0;
  l.remeasure();
  const float h = l.height;
  l.boxHeight = box;
  l.remeasure();
  return h;
}

// Counts bytes between line breaks, with a break setting the run back to 0: "ab\ncde" gives 3.
std::size_t longestLine(const std::string& s) {
  std::size_t longest = 0, run = 0;
  for (char c : s) run = c == '\n' ? 0 : run + 1, longest = std::max(longest, run);
  return longest;
}

// The box shows what fits in it: a long reply in smaller type, a reply too long for that by its
// start, and a very long typed line by its end; the line itself keeps every letter.
TEST_F(PopupFixture, TheTextBoxShowsWhatFitsOfALongTextOrReply) {
  pop.keepOpenOnConfirm = true;
  pop.show(std::nullopt, std::nullopt, "Console", {textBox("")}, [] {});
  auto label = pop.textBoxLabel();
  ASSERT_TRUE(label);
  const float size = label->fontSize;
  const float box = label->boxHeight;
  const float wrap = label->wrapWidth;
  auto fits = [&] {
    EXPECT_LE(naturalHeight(*label), box) << label->text();
    // Width is estimated at 0.6 of the type size per character: 50 characters at size 10 need 300.
    // The current size is used, so shrunken type is allowed longer lines.
    EXPECT_LE(float(longestLine(label->text())) * 0.6f * label->fontSize, wrap + 1) << label->text();
  };

  std::string reply = "{";
  // This makes 169 characters, too many for the normal size but few enough to show whole once the
  // type shrinks.
  for (int i = 0; i < 20; ++i) reply += "\"f" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  reply += "\"end\":1}";
  pop.setInput(reply);
  t.engine.runFor(120);
  EXPECT_LT(label->fontSize, size) << "smaller type";
  EXPECT_EQ(label->text().find("..."), std::string::npos) << label->text();
  EXPECT_NE(label->text().find("\"end\":1}"), std::string::npos) << label->text();
  fits();

  std::string record = "{";
  // About 5,800 characters, beyond what smaller type can hold, so the text is cut and the dots
  // mark the missing end.
  for (int i = 0; i < 400; ++i) record += "\"field" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  pop.setInput(record);
  t.engine.runFor(120);
  EXPECT_TRUE(label->text().starts_with("{\"field0\":0,")) << label->text();
  EXPECT_TRUE(label->text().ends_with("...")) << label->text();
  fits();

  pop.setInput("");
  pop.focusTextBox();
  eng::TextInputEvent typed;
  // While typing the newest letters matter, so the cut is at the front. The marker END shows that
  // the tail is kept, and input still holds all 5000 + 3 letters.
  typed.text = std::string(5000, 'x') + "END";
  t.engine.events.dispatch(typed);
  t.engine.runFor(120);
  EXPECT_EQ(pop.input.size(), 5003u);
  EXPECT_TRUE(label->text().starts_with("...")) << label->text();
  EXPECT_TRUE(label->text().ends_with("END")) << label->text();
  fits();
}

TEST_F(PopupFixture, SetInputAndALateSyncOnlyTouchThePopupThatStartedIt) {
  pop.keepOpenOnConfirm = true;
  pop.show(std::nullopt, std::nullopt, "A", {textBox("")}, [] {});
  pop.setInput("secret");
  EXPECT_EQ(pop.input, "secret");
  t.engine.runFor(50);
  pop.hide();
  pop.show(std::nullopt, std::nullopt, "B", {textBox("B row")}, [] {});
  auto labelB = pop.textBoxLabel();
  // 50 + 60 = 110 ms after A's setInput its sync is due, while B, open for 60 ms, has not reached
  // its own first sync. A changed label could therefore come only from A.
  t.engine.runFor(60);  // A's sync falls due now
  EXPECT_EQ(labelB->text(), "B row");
  pop.setInput("mine");
  t.engine.runFor(120);
  EXPECT_EQ(labelB->text(), "mine");
  // Closing stops the text entry.
  pop.focusTextBox();
  pop.hide();
  EXPECT_FALSE(textInputOn());
  eng::TextInputEvent late;
  late.text = "x";
  t.engine.events.dispatch(late);
  // input can still be read after hiding, and the late letter must not be added to it.
  EXPECT_EQ(pop.input, "mine");
}

}  // namespace
