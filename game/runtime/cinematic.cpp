/*
 * Tracks a manual and an automatic cinematic flag and moves the joystick, panels, camera and
 * letterbox bars to match. A manual end is only a request: endCinematic sets pendingEnd, and
 * stepPendingEnd carries it out through endCinematicReal, unless startCinematic or keepCinematic
 * cancels it first. The automatic end acts at once, but leaves joystick and bars alone while a
 * manual cinematic runs. The bars exist between begin and end; outside that span barsIn and
 * barsOut do nothing.
 */
#include "game/runtime/cinematic.hpp"

#include "game/foundation/ui_kit.hpp"
#include "game/runtime/context.hpp"

namespace vg {

Cinematic::Cinematic(Runtime& game) : game_(game) {}

void Cinematic::begin(eng::Group& mainFrame, bool puzzle) {
  manual = automatic = pendingEnd = false;
  isPuzzle = puzzle;
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  letterbox = d.newGroup(&mainFrame);
  letterbox->name = "letterbox";
  const eng::Color black = game_.util.isDebug ? eng::Color{1, 0, 0, 1} : eng::Color{0, 0, 0, 1};
  auto rect = [&](float x, float y, float w, float h) {
    auto r = d.newRect(letterbox.get(), x, y, w, h);
    r->fill = eng::Paint::solid(black);
    return r;
  };
  rect(cx, cy - 148, 500, 100);
  rect(cx, cy + 148, 500, 100);
  topBar = rect(cx, cy - 124, 500, 50);
  bottomBar = rect(cx, cy + 124, 500, 50);
  rect(cx - 348, cy, 300, 300);
  rect(cx + 348, cy, 300, 300);
  topBar->fill = gradientPaint({0, 0, 0, 1}, {0, 0, 0, 0}, eng::Paint::Direction::Down);
  bottomBar->fill = gradientPaint({0, 0, 0, 0}, {0, 0, 0, 1}, eng::Paint::Direction::Down);
  // Both slide targets derive from these rest positions: topBar rests at cy - 124 and moves in to
  // cy - 104.
  topDefaultY = topBar->y;
  bottomDefaultY = bottomBar->y;
}

void Cinematic::end() {
  manual = automatic = pendingEnd = false;
  letterbox.reset();
  topBar.reset();
  bottomBar.reset();
}

void Cinematic::slide(const std::shared_ptr<eng::RectShape>& bar, float y) {
  auto& tr = game_.engine.transitions;
  // Without the cancel, a slide still running the other way would compete for the same y.
  tr.cancel(bar.get());
  eng::TweenParams p;
  p.set("y", y);
  tr.to(bar, std::move(p));
}

void Cinematic::barsIn() {
  if (topBar && topBar->y < topCinematicY()) slide(topBar, topCinematicY());
  if (bottomBar && bottomBar->y > bottomCinematicY()) slide(bottomBar, bottomCinematicY());
}

void Cinematic::barsOut() {
  if (topBar && topBar->y > topDefaultY) slide(topBar, topDefaultY);
  if (bottomBar && bottomBar->y < bottomDefaultY) slide(bottomBar, bottomDefaultY);
}

void Cinematic::hidePanels(bool atOnce) {
  atOnce ? game_.inventory.hidden() : game_.inventory.hide();
  game_.conversationHistory.hide();
}

void Cinematic::startCinematic() {
  pendingEnd = false;
  manual = true;
  game_.joystick.hide();
  hidePanels(false);
  game_.camera.zoomOut();
  barsIn();
}

void Cinematic::startCinematicAndPause() {
  game_.joystick.pause();
  startCinematic();
  if (auto* c =
          character(game_.baseSceneHelper.room() ? game_.baseSceneHelper.room()->currentCharacter : nullptr))
    if (c->isInMovement()) c->stay();
}

void Cinematic::keepCinematic() {
  pendingEnd = false;
  // In a puzzle only the pending end is cleared; joystick, panels and the manual flag stay as they
  // are.
  if (isPuzzle) return;
  manual = true;
  game_.joystick.hidden();
  hidePanels(true);
}

void Cinematic::endCinematic() {
  pendingEnd = true;
  manual = false;
}

void Cinematic::endCinematicAndResume() {
  // Hides the panels at once and clears an older request; endCinematic then files a new one, so
  // the bars leave in a later step.
  keepCinematic();
  game_.joystick.resume();
  endCinematic();
}

void Cinematic::endCinematicReal() {
  keepCinematic();
  // keepCinematic has just set manual outside a puzzle, so it must be cleared after that call.
  manual = false;
  game_.joystick.show();
  barsOut();
}

void Cinematic::startCinematicAuto() {
  // Set before the puzzle check, so isInCinematic is true in puzzles too.
  automatic = true;
  if (isPuzzle) return;
  game_.joystick.hide();
  game_.inventory.hide();
  game_.camera.zoomOut();
  barsIn();
}

void Cinematic::endCinematicAuto() {
  automatic = false;
  if (manual) return;
  game_.joystick.show();
  barsOut();
}

void Cinematic::stepPendingEnd(bool lineShows) {
  if (!pendingEnd || lineShows) return;
  endCinematicReal();
  pendingEnd = false;
}

}  // namespace vg
