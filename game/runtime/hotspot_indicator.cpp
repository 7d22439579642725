/*
 * Draws a marker above a character and an exit bar near it, both moved by muovi(). show() grows
 * the marker from a tenth of its size and then lets it pulse, and collapse() shrinks it and hides
 * it at the end. The bar works apart from the marker: each updateAutoSceneChange() call fills it a
 * little and restarts a short timer that empties it once the calls stop.
 */
#include "game/runtime/hotspot_indicator.hpp"

#include "game/runtime/context.hpp"

namespace vg {

HotspotIndicator::HotspotIndicator(Runtime& game) : game_(game) {}

void HotspotIndicator::init(eng::Group& mainFrame, const std::string& episode) {
  auto& d = game_.engine.display;
  grp = d.newGroup(&mainFrame);
  grp->name = "hotspotIndicator";
  marker = game_.imgLoader.createNewImage("lib/img/GUI/" + episode + "/hotspot.png", 0, 0, grp.get(), true);
  marker->isVisible = false;
  AnimOptions glint;
  glint.size = 0.2;
  game_.animations.glint(marker, 5, glint);
  barGrp = d.newGroup(grp.get());
  bar = game_.uiKit.createLifeBar(barGrp.get(), 0, 0, 0, {0.58f, 0.54f, 0.52f, 1}, 1);
  // With the background transparent, only the filled part of the bar shows.
  if (auto b = bar->bg.lock()) b->alpha = 0;
  barGrp->xScale = barGrp->yScale = 0.2f;
  // Starts true so that collapse() does nothing until show() has run once.
  collapsing = true;
  resetBar();
}

void HotspotIndicator::free() {
  // The timer's callback uses this object, so it is stopped before the parts are let go.
  game_.util.stopTimer(resetTimer_);
  resetTimer_.reset();
  grp.reset();
  barGrp.reset();
  marker.reset();
  bar.reset();
  collapsing = true;
}

void HotspotIndicator::muovi(const eng::DisplayObject& ch) {
  if (!marker) return;
  marker->x = ch.x;
  marker->y = ch.y - ch.height - 10;
  barGrp->x = marker->x - 10;
  barGrp->y = marker->y + 10;
}

void HotspotIndicator::show() {
  // During a shrink the marker still counts as visible, so show() takes effect only once the
  // shrink has hidden it.
  if (!marker || marker->isVisible) return;
  auto& tr = game_.engine.transitions;
  marker->isVisible = true;
  collapsing = false;
  tr.cancel(marker.get());
  marker->xScale = marker->yScale = 0.1f;
  eng::TweenParams grow;
  grow.time = kGrowMs;
  grow.set("xScale", 1).set("yScale", 1);
  // The weak pointer lets the tween outlast free(): the callback then finds no marker and starts
  // no pulse.
  std::weak_ptr<eng::Image> weak = marker;
  Runtime* g = &game_;
  grow.onComplete = [g, weak] {
    auto m = weak.lock();
    if (!m) return;
    eng::TweenParams pulse;
    pulse.time = kPulseMs;
    // The pulse repeats without end, so collapse() has to cancel it before starting its own tween
    // on the same scales.
    pulse.iterations = -1;
    pulse.easing = eng::Easing::ContinuousLoop;
    pulse.set("xScale", 0.8f).set("yScale", 0.8f);
    g->engine.transitions.to(m, std::move(pulse));
  };
  tr.to(marker, std::move(grow));
}

void HotspotIndicator::collapse() {
  if (!marker || collapsing) return;
  collapsing = true;
  auto& tr = game_.engine.transitions;
  tr.cancel(marker.get());
  eng::TweenParams p;
  p.time = kGrowMs;
  p.set("xScale", 0.1f).set("yScale", 0.1f);
  std::weak_ptr<eng::Image> weak = marker;
  p.onComplete = [weak] {
    // Hidden only when the shrink is over, so isVisible() stays true for kGrowMs after collapse()
    // is called.
    if (auto m = weak.lock()) m->isVisible = false;
  };
  tr.to(marker, std::move(p));
}

void HotspotIndicator::resetBar() {
  if (!bar) return;
  barGrp->isVisible = false;
  bar->width = 0;
}

bool HotspotIndicator::updateAutoSceneChange() {
  if (!bar) return false;
  game_.util.stopTimer(resetTimer_);
  // Tested before growing: 50 calls take the bar from 0 to 100, and the 51st is the first to
  // return true.
  bool full = bar->width >= 100;
  if (!full) {
    barGrp->isVisible = true;
    bar->width += 2;
  }
  resetTimer_ = game_.util.makeTimer(kBarResetMs, [this] { resetBar(); });
  return full;
}

}  // namespace vg
