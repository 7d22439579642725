// The scene step: the last entry of a room's per-frame list. Chooses the current hotspot
// (`viewingItem`) for the controlled character, shows or collapses the indicator, fills the
// automatic exit bar, moves the characters' eyes, applies one-shot walk bounds, drives the
// ghost look of the board and the ghost voice, and the footstep loops.
#pragma once
#include <optional>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "game/runtime/hotspot_indicator.hpp"

namespace vg {

class Runtime;
class Room;

class SceneStep {
 public:
  explicit SceneStep(Runtime& game);
  SceneStep(const SceneStep&) = delete;
  SceneStep& operator=(const SceneStep&) = delete;

  // A new room: the indicator made on top of mainFrame, counters from zero.
  void begin(Room& room);
  void end();
  void step(Room& room);

  // The interactive object in reach of ref, or null. `controlled` is the controlled character
  // (null: none), whose id the hideFor and showFor lists are tested against.
  eng::ObjPtr findHotspot(Room& room, const eng::DisplayObject& ref,
                          const eng::DisplayObject* controlled) const;
  // A pushable object other than the candidate stands in its way.
  bool isPushBlocked(Room& room, const eng::DisplayObject& candidate,
                     const eng::DisplayObject* controlled) const;

  HotspotIndicator indicator;
  int ghostFrames = 0;

 private:
  void ghostVoice(Room& room);
  void footsteps(Room& room, const eng::DisplayObject& ch);
  void walkBounds(Room& room);
  bool autoExit(Room& room, const eng::DisplayObject& ch);
  Runtime& game_;
  bool voiceFading_ = false;
  std::optional<eng::TimerId> voiceFreeTimer_;
};

}  // namespace vg
