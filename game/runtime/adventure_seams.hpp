// What the room's pause, keys and buttons need of the settings panel, which is built later; until
// then the game plugs in its placeholder sheet.
#pragma once
#include <functional>

#include "engine/display/display_object.hpp"

namespace vg {

// The settings panel as the room's pause drives it. The hooks are set by the pause at every opening.
class SettingsPanelSeam {
 public:
  virtual ~SettingsPanelSeam() = default;
  virtual bool isShowed() const = 0;
  virtual void show() = 0;
  // Removes the panel and calls onClose.
  virtual void hide() = 0;
  // Fades out over 250 ms, then hide().
  virtual void sbiadisciEChiudi() = 0;
  virtual void translate() = 0;
  virtual void pressButton() = 0;
  virtual void scrollUp() = 0;
  virtual void scrollDown() = 0;
  virtual void scrollLeft() = 0;
  virtual void scrollRight() = 0;
  // The panel's own group (its tweens run while the game is paused), or null.
  virtual eng::DisplayObject* group() const = 0;
  // The keyboard or the controller binding screen shows.
  virtual bool keyboardBindingShows() const { return false; }
  virtual bool controllerBindingShows() const { return false; }

  std::function<void()> onClose, onLanguageChanged, goToMenu, onHotspotChange;
};

}  // namespace vg

namespace vg {

// Where the settings panel plugs in; the game sets it to its placeholder panel.
struct AdventureSeams {
  SettingsPanelSeam* settings = nullptr;
};

}  // namespace vg
