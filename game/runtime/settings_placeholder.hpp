// A stand-in for the settings panel: a dark sheet with its title that opens, fades out and
// closes like the real panel, so the room's pause works before the panel is built.
#pragma once
#include <memory>

#include "game/runtime/adventure_seams.hpp"

namespace vg {

class Game;

class SettingsPlaceholder : public SettingsPanelSeam {
 public:
  explicit SettingsPlaceholder(Game& game);
  ~SettingsPlaceholder() override;
  SettingsPlaceholder(const SettingsPlaceholder&) = delete;
  SettingsPlaceholder& operator=(const SettingsPlaceholder&) = delete;

  bool isShowed() const override { return showed_; }
  void show() override;
  void hide() override;
  void sbiadisciEChiudi() override;
  void translate() override;
  void pressButton() override { sbiadisciEChiudi(); }
  void scrollUp() override {}
  void scrollDown() override {}
  void scrollLeft() override {}
  void scrollRight() override {}
  eng::DisplayObject* group() const override { return grp_.get(); }

  static constexpr double kFadeMs = 250;

 private:
  Game& game_;
  std::shared_ptr<eng::Group> grp_;
  std::shared_ptr<eng::Text> title_;
  bool showed_ = false;
};

}  // namespace vg
