// Acting on a hotspot: the action button's entry, the act operation (`viewItem`: pick up,
// describe, use the selected item, run the action, take the exit) and `performOnViewAction`,
// the action part alone that exits, doors and the automatic exit bar use.
#pragma once
#include <optional>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;
class Room;
struct InventoryItem;

class Acting {
 public:
  explicit Acting(Runtime& game);
  Acting(const Acting&) = delete;
  Acting& operator=(const Acting&) = delete;

  // A new room: the view lock released.
  void reset();
  // The action button (joystick button 1) and its key.
  void actionEntry(Room& room);
  void viewItem(Room& room);
  void performOnViewAction(Room& room);
  // Plays the hotspot's suono (or, for an item use, its onItemUsedSuono) after its delay.
  void hotspotSound(const eng::ObjPtr& hotspot, bool itemUsed);

  bool viewLocked() const { return viewLock_; }
  static constexpr double kDefaultTimeoutMs = 1000, kExitTransitionMs = 500;
  static constexpr int kWrongItemsAchievement = 407, kWrongItemsLimit = 50;

 private:
  void useItem(Room& room, const eng::ObjPtr& hotspot, InventoryItem& item);
  void plainAct(Room& room, const eng::ObjPtr& hotspot);
  void pickUp(Room& room, const eng::ObjPtr& hotspot);
  void sayWrongUse(const eng::ObjPtr& hotspot, const InventoryItem& item);
  Runtime& game_;
  bool viewLock_ = false;
  std::optional<eng::TimerId> lockTimer_;
};

}  // namespace vg
