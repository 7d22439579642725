/*
 * Shows a busy label whose dots advance every tenth frame, driven by a frame listener that runs
 * from construction to destruction. Showing and hiding only switch the state that this listener
 * reads, along with visibility and touch blocking.
 */
#include "game/foundation/loading_indicator.hpp"

#include "game/foundation/context.hpp"

namespace vg {

LoadingIndicator::LoadingIndicator(Foundation& game) : game_(game) {
  auto& display = game_.engine.display;
  const auto& m = display.metrics;
  grp = display.newGroup(&display.stage());
  myIndicatorBg0 = display.newRect(grp.get(), m.centerX() + 150, m.centerY() + 70, 100, 30);
  myIndicatorBg0->fill = eng::Paint::solid({0, 0, 0, 1});
  myIndicatorBg0->alpha = 0;
  // Returning true consumes the touch, so nothing beneath the background reacts to it.
  myIndicatorBg0->touchListener = [](eng::TouchEvent&) { return true; };
  myIndicatorBg0->tapListener = [](eng::TapEvent&) { return true; };
  TextOpts o;
  o.text = fixText;
  o.x = m.centerX() + 180;
  o.y = m.bottom() - 20;
  o.width = 100;
  o.height = 30;
  o.fontSize = 12;
  o.align = "left";
  loading = game_.utilText.createLabel(grp.get(), o);
  loading->fill = eng::Paint::solid({1, 0.75f, 0.6f, 1});
  loading->alpha = 0;
  frameId_ = game_.engine.events.enterFrame.add([this](double) {
    ++frames_;
    if (frames_ % 10 == 0) doStep();
    // Repeated every frame, so that objects added to the stage later do not cover the sign.
    if (shown) toFront();
  });
}

LoadingIndicator::~LoadingIndicator() {
  // The listener captures this, so it must go before the object does.
  game_.engine.events.enterFrame.remove(frameId_);
  if (grp) grp->removeSelf();
}

void LoadingIndicator::doStep() {
  // A negative step would become a huge string length in the cast below.
  if (step < 0) return;
  loading->setText(fixText + std::string(static_cast<std::size_t>(step), '.'));
  // Runs 0, 1, 2, 3, 0, so the label goes from no dots to three and starts again.
  step = (step + 1) % 4;
}

void LoadingIndicator::showLoading() {
  shown = true;
  step = 0;
  loading->alpha = 1;
  // The transparent background takes the touches only while the sign shows.
  myIndicatorBg0->isHitTestable = true;
  toFront();
}

void LoadingIndicator::hideLoading() {
  shown = false;
  step = -1;
  loading->alpha = 0;
  myIndicatorBg0->alpha = 0;
  myIndicatorBg0->isHitTestable = false;
  if (auto* p = grp->parent()) p->toBack(grp.get());
}

void LoadingIndicator::toFront() {
  if (!shown) return;
  if (auto* p = grp->parent()) p->toFront(grp.get());
}

}  // namespace vg
