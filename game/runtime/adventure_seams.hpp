// What the adventure runtime needs of the inventory, the goals panel and the settings panel,
// which are built later. Until one exists its pointer stays null (the settings panel: a
// placeholder), and the callers read "nothing selected", "not shown".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"

namespace vg {

// An inventory item as acting uses it.
struct InventoryItem {
  std::string key;
  std::function<void()> cura;         // self-use items only
  std::optional<int> analisi;         // the item's own remark
  std::optional<int> wrongItemDescr;  // its own wrong-use line
  // Applies the item to the hotspot (the inventory tells a right item from a wrong one).
  std::function<void(const eng::ObjPtr& hotspot)> use;
  eng::ObjWeak usingOn;
  std::function<void()> riproduciSuono;  // plays the hotspot's onItemUsedSuono after its delay
};

class InventorySeam {
 public:
  virtual ~InventorySeam() = default;
  virtual bool isShowed() const = 0;
  virtual void hide() = 0;    // fades out
  virtual void hidden() = 0;  // at once
  // The selected item while the panel shows, or null.
  virtual std::shared_ptr<InventoryItem> getSelectedItem() = 0;
  virtual void shake(InventoryItem& item) = 0;
  virtual void scroll(int dx, int dy) = 0;
};

class GoalsSeam {
 public:
  virtual ~GoalsSeam() = default;
  virtual bool isShowed() const = 0;
  // Closes through the panel's own exit, which hands the key slot back to its earlier owner.
  virtual void close() = 0;
};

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

// Where the later panels plug in; the game sets `settings` to its placeholder panel.
struct AdventureSeams {
  InventorySeam* inventory = nullptr;
  GoalsSeam* goals = nullptr;
  SettingsPanelSeam* settings = nullptr;
};

}  // namespace vg
