// `mostri`: patrolling monsters. A character walks to and fro between two points for ever and,
// every frame, catches the controlled character standing in its zone: then its `afterAttack` runs.
#pragma once
#include <optional>

#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;
class Room;

class Mostri {
 public:
  explicit Mostri(Runtime& game) : game_(game) {}

  // Starts the patrol between a and b and appends one more catch check to the room's per-frame list.
  void giraInTondo(Room& room, const eng::ObjPtr& monster, const eng::ObjPtr& a, const eng::ObjPtr& b,
                   std::optional<double> speed = std::nullopt);
  // The catch rule: a monster at mx facing `facing` (> 0 right) and the player at px.
  static bool inCatchZone(double mx, double px, float facing, double margin = kCollisionMargin);

  static constexpr double kCollisionMargin = 60, kBehind = 30;

 private:
  Runtime& game_;
};

}  // namespace vg
