// The mirror `specchio`: episode 1's special item, raised and lowered by the second on-screen
// button. Its visibility tells the ghost spots whether it is out.
#pragma once
#include <functional>
#include <memory>

#include "engine/anim/transitions.hpp"
#include "engine/display/display_object.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

class Runtime;

class Specchio : public ObjExt {
 public:
  static constexpr double kMoveMs = 250;
  static constexpr float kDrop = 50;

  float upY = 0, downY = 0;
  bool hiding = false;
  // Set by its owner before the first show; called as the show starts.
  std::function<void()> onShowing;

  void show();
  void hide();
  void hidden();
  void use();

 private:
  friend std::shared_ptr<eng::Image> makeSpecchio(Runtime& game, float x, float y, eng::Group& group);
  Runtime* game_ = nullptr;
  eng::ObjWeak self_;
  eng::TweenId tween_ = 0;
};

// The mirror at (x, y) in group, built hidden.
std::shared_ptr<eng::Image> makeSpecchio(Runtime& game, float x, float y, eng::Group& group);
// The mirror data of an object, or null.
inline Specchio* specchio(const eng::ObjPtr& o) {
  return o ? dynamic_cast<Specchio*>(o->ext.get()) : nullptr;
}

}  // namespace vg
