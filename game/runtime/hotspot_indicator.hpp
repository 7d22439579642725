// The hotspot indicator: the pulsing marker above the controlled character while a hotspot is
// in reach, and under it the automatic exit bar that fills while the player walks into an exit.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/ui_kit.hpp"

namespace vg {

class Runtime;

class HotspotIndicator {
 public:
  explicit HotspotIndicator(Runtime& game);
  HotspotIndicator(const HotspotIndicator&) = delete;
  HotspotIndicator& operator=(const HotspotIndicator&) = delete;

  // Built on top of mainFrame, invisible, the bar empty.
  void init(eng::Group& mainFrame, const std::string& episode);
  void free();
  // Above the character's head; the bar below the marker.
  void muovi(const eng::DisplayObject& character);
  void show();
  void collapse();
  // Grows the bar by 2 (of 100); true when it was already full.
  bool updateAutoSceneChange();
  // Empties and hides the bar.
  void resetBar();

  bool isVisible() const { return marker && marker->isVisible; }
  float barFill() const { return bar ? bar->width : 0; }

  std::shared_ptr<eng::Group> grp, barGrp;
  std::shared_ptr<eng::Image> marker;
  std::shared_ptr<LifeBar> bar;
  bool collapsing = true;

  static constexpr double kGrowMs = 150, kPulseMs = 1000, kBarResetMs = 10;

 private:
  Runtime& game_;
  std::optional<eng::TimerId> resetTimer_;
};

}  // namespace vg
