/*
 * Covers the stage with a dark sheet and a title, with showed_ guarding both ends so that a second
 * show or hide does nothing. A fade only lowers the alpha and ends in hide, where the group is
 * dropped, the settings are saved and onClose runs.
 */
#include "game/runtime/settings_placeholder.hpp"

#include "game/game.hpp"

namespace vg {

namespace {
constexpr int kSettingsTitle = 151;
}

SettingsPlaceholder::SettingsPlaceholder(Game& game) : game_(game) {}

SettingsPlaceholder::~SettingsPlaceholder() {
  if (grp_) grp_->removeSelf();
}

void SettingsPlaceholder::show() {
  if (showed_) return;
  showed_ = true;
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  grp_ = d.newGroup(&d.stage());
  auto bg = d.newRect(grp_.get(), m.centerX(), m.centerY(), m.actualWidth, m.actualHeight);
  bg->fill = eng::Paint::solid({0, 0, 0, 0.8f});
  title_ = game_.uiKit.createResizedLabel(grp_.get(), std::string(), m.centerX(), m.top() + 20, "center", 16);
  translate();
}

void SettingsPlaceholder::translate() {
  if (title_) title_->setText(game_.txtMng.getStory(kSettingsTitle));
}

void SettingsPlaceholder::sbiadisciEChiudi() {
  if (!grp_) return;
  game_.engine.transitions.cancel(grp_.get());
  eng::TweenParams p;
  p.time = kFadeMs;
  p.set("alpha", 0);
  p.onComplete = [this] { hide(); };
  game_.engine.transitions.to(grp_, std::move(p));
}

void SettingsPlaceholder::hide() {
  if (!showed_) return;
  showed_ = false;
  if (grp_) {
    game_.engine.transitions.cancel(grp_.get());
    grp_->removeSelf();
  }
  grp_.reset();
  title_.reset();
  game_.gameProgress.saveSettings();
  if (onClose) {
    // The hook runs last, with the panel already closed, and through a copy, so it may replace or
    // clear onClose or call show again.
    auto fn = onClose;
    fn();
  }
}

}  // namespace vg
