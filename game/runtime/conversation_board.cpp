/*
 * Builds the strip once per room and feeds it line by line. updateConversation shows the board if
 * needed, sizes the band from the full text, then starts two timers: one appends the words, the
 * other makes the line skippable. The skip action it stores is run by executeCallback. Both do
 * nothing outside the span from init to free.
 */
#include "game/runtime/conversation_board.hpp"

#include <algorithm>

#include "game/foundation/ui_kit.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/panel_fade.hpp"

namespace vg {

ConversationBoard::ConversationBoard(Runtime& game) : game_(game) {}

void ConversationBoard::init() {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  skippable = true;
  isInit = true;
  grp = d.newGroup(&d.stage());
  grp->name = "conversationBoard";
  d.stage().toFront(grp.get());
  // The rest position: show fades in towards it and hide fades out to 50 above it.
  dftY = grp->y;
  bg = d.newRect(grp.get(), m.centerX(), m.top() - 10, 500, 20);
  bg->anchorY = 0;
  bg->fill = gradientPaint({0, 0, 0, 1}, {0, 0, 0, 0.5f}, eng::Paint::Direction::Down);
  testiGrp = d.newGroup(grp.get());
  // At most 360 wide; an actualWidth of 320 gives 280.
  const float w = std::min(400.0f, m.actualWidth) - 40;
  TextOpts lo;
  lo.x = m.centerX();
  lo.y = -2;
  lo.width = w;
  lo.fontSize = 10;
  label = game_.utilText.createLabel(testiGrp.get(), lo);
  label->anchorY = 0;
  TextOpts to = lo;
  to.y = 10;
  to.fontSize = 12;
  line = game_.utilText.createJustText(testiGrp.get(), to);
  line->anchorY = 0;
  grp->alpha = 0;
  isShowed = false;
}

void ConversationBoard::free() {
  if (grp) grp->removeSelf();
  grp.reset();
  testiGrp.reset();
  bg.reset();
  line.reset();
  label.reset();
  isInit = false;
  isShowed = false;
  callback_ = nullptr;
  // A skip timer left running would set skippable during a line of the next room.
  game_.util.stopTimer(wordTimer_);
  game_.util.stopTimer(skipTimer_);
  wordTimer_.reset();
  skipTimer_.reset();
  fog.reset();
  currentBalloon.clear();
}

void ConversationBoard::show() {
  if (!grp) return;
  fadePanelTo(game_.engine.transitions, grp, 1, dftY, kFadeMs);
  isShowed = true;
}

void ConversationBoard::hide() {
  fadePanelTo(game_.engine.transitions, grp, 0, dftY - 50, kFadeMs);
  isShowed = false;
  callback_ = nullptr;
}

void ConversationBoard::updateConversation(const std::string& text, eng::Color colour,
                                           std::function<void()> cb, const std::string& labelText) {
  if (!isInit) return;
  auto& tr = game_.engine.transitions;
  auto& util = game_.util;
  const auto& m = game_.engine.display.metrics;
  skippable = false;
  if (!isShowed) show();

  // Measure the whole text to size the band, then let the words come.
  line->setText(text);
  tr.cancel(testiGrp.get());
  // The tween below is a delta, so y is reset and the old tween cancelled first; otherwise the
  // offsets would add up from line to line.
  testiGrp->y = m.top() - 10;
  eng::TweenParams drop;
  drop.time = kGrowMs;
  drop.delta = true;
  drop.set("y", labelText.empty() ? 10 : 15);
  tr.to(testiGrp, std::move(drop));
  // Must be read before the text is emptied below. A height of 30 starts the band at 45 and grows
  // it to 70.
  const float h = line->height;
  bg->height = h + 15;
  tr.cancel(bg.get());
  eng::TweenParams grow;
  grow.time = kGrowMs;
  grow.set("height", h + 40);
  tr.to(bg, std::move(grow));
  line->setText("");

  label->setText(labelText);
  words_ = mysplit(text, " ");
  // Keeps n at least 1, so an empty text neither divides by zero below nor asks for a timer with
  // no ticks.
  if (words_.empty()) words_.emplace_back();
  line->alpha = 0;
  util.stopTimer(wordTimer_);
  const auto n = static_cast<int>(words_.size());
  wordTimer_ =
      util.makeTimer(kWordMs, eng::Timers::Fn([this, n](const eng::TimerEvent& e) {
                       // line is null after free, and the count test keeps the index inside
                       // words_.
                       if (!line || e.count < 1 || e.count > n) return;
                       line->setText(line->text() + words_[static_cast<std::size_t>(e.count - 1)] + " ");
                       // With four words the opacity goes 0.25, 0.5, 0.75, 1.
                       line->alpha = static_cast<float>(e.count) / static_cast<float>(n);
                     }),
                     n);
  line->fill = eng::Paint::solid({colour.r, colour.g, colour.b, 1});
  callback_ = std::move(cb);
  // The timer of a line this one replaces must not make it skippable early.
  util.stopTimer(skipTimer_);
  skipTimer_ = util.makeTimer(kSkippableMs, [this] { skippable = true; });
}

void ConversationBoard::executeCallback() {
  if (!isInit || !callback_) return;
  auto fn = callback_;  // the action puts the next line up, which replaces it
  fn();
}

void ConversationBoard::spookyBalloon() {
  if (currentBalloon == "spookyBalloon" || !testiGrp) return;
  currentBalloon = "spookyBalloon";
  // Built once and afterwards only shown or hidden through alpha. If buildProp returns null, the
  // next try comes after normalBalloon has changed currentBalloon.
  if (!fog) {
    ObjDef row;
    row.extra = {{"cloudsCount", 1}, {"cloudsAlpha", 0.2}, {"cloudsY", 0}};
    row.scene = game_.baseSceneHelper.room().get();
    fog =
        game_.objectFactory.buildProp("nebbia", game_.engine.display.metrics.centerX(), -10, *testiGrp, row);
    if (fog) fog->xScale = 2.5f;
  }
  if (fog) fog->alpha = 1;
}

void ConversationBoard::normalBalloon() {
  if (currentBalloon == "normalBalloon") return;
  currentBalloon = "normalBalloon";
  if (fog) fog->alpha = 0;
}

}  // namespace vg
