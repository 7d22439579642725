// `animations`: the screen fader, the ambient object animations that rows name by text, and the
// gravity throws moved by one per-frame step.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/transitions.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Foundation;

// The options of an object row that the animations read.
struct AnimOptions {
  std::optional<double> speed;    // swirl leg unit (ms), glint speed
  bool delayOff = false;          // swirl starts at once
  std::optional<double> time;     // breathing leg (ms)
  std::optional<double> size;     // glint
  std::optional<double> alpha;    // glint
  std::optional<float> rotation;  // bobbing
  std::string fileName;           // the sea's image
};

// The per-frame list of a room (its onFrameT).
using FrameList = std::vector<std::function<void()>>;

class Animations {
 public:
  explicit Animations(Foundation& game);
  Animations(const Animations&) = delete;
  Animations& operator=(const Animations&) = delete;

  // --- fader ---
  // A black 2000 x 500 rectangle at the content centre, transparent, inserted in parent; replaces
  // the previous fader.
  void initFader(eng::Group& parent);
  void fadeIn(double ms, std::function<void()> cb = {});   // dark -> clear
  void fadeOut(double ms, std::function<void()> cb = {});  // clear -> dark
  // Dark, then cbMiddle, then clear again, then cbEnd.
  void fadeOutAndIn(double ms, std::function<void()> cbEnd = {}, std::function<void()> cbMiddle = {});
  // `iterations` flashes of 100 ms, then cb.
  void panicFade(int iterations, std::function<void()> cb = {});
  void blackout();
  void noFader();
  void setFaderColor(float r, float g, float b, float a = 1);
  const std::shared_ptr<eng::RectShape>& fader() const { return fader_; }

  // --- object animations ---
  void swirl(const eng::ObjPtr& obj, float intensity = 1, const AnimOptions& row = {});
  void paleInOut(const eng::ObjPtr& obj, float amount = 1, const AnimOptions& row = {});
  void animate(const eng::ObjPtr& obj, float n = 1);
  void upDown(const eng::ObjPtr& obj, float seconds = 1, const AnimOptions& row = {});
  void swing(const eng::ObjPtr& obj, float degrees = 1);
  void illumina(const eng::ObjPtr& obj, float intensity = 1);
  // Lightning flashes; gives obj the operations `lampo` (on) and `stopLampi`.
  void lampi(const eng::ObjPtr& obj);
  void glint(const eng::ObjPtr& obj, float n = 1, AnimOptions row = {});
  // step defaults to 0.0005 a tick.
  void sea(const eng::ObjPtr& obj, std::optional<float> step = std::nullopt, const AnimOptions& row = {});
  void burn(const eng::ObjPtr& obj, float seconds = 1);
  void pixelabove(const eng::ObjPtr& obj, const eng::Color& color);
  void pixelOutline(const eng::ObjPtr& obj, const eng::Color& color);
  eng::TweenId transition(const eng::ObjPtr& obj, eng::TweenParams params);
  // The sunbeams generator as obj's fill effect.
  void sunbeams(const eng::ObjPtr& obj);
  // The animation a row names ("swirl", "paleInOut", "animate", ...); false for an unknown name.
  bool byName(const std::string& name, const eng::ObjPtr& obj, float intensity = 1,
              const AnimOptions& row = {});

  // --- gravity ---
  // An object under gravity keeps its state where rooms can set it: vars gravityDone, startY,
  // bouncingY (the floor line; startY of the first step when absent), velocity, velocityX,
  // velocityRotation (per frame), startVelocity and bouncingPower (the basketball's options); the
  // methods "throw" and "onLanded" (optional, called on reaching the floor).
  // Appends the gravity step to a room's per-frame list.
  void init(FrameList& onFrameT);
  // Registers obj (once) at rest and gives it the operation `throw`.
  void setGravityAnimation(const eng::ObjPtr& obj);
  // Starts a throw from obj's current y.
  static void throwObj(eng::DisplayObject& obj);
  void rotolaVia(const eng::ObjPtr& obj);
  void pallaBasket(const eng::ObjPtr& obj, float direction);
  void removeGravityObjs();
  // One step of every registered object.
  void enterFrame();
  std::size_t gravityCount() const { return gravity_.size(); }

 private:
  bool faderAlive() const;
  void fadeTo(float from, float to, double ms, std::function<void()> cb);
  eng::TimerId timer(double delay, std::function<void(int count)> fn, int iterations,
                     std::weak_ptr<void> owner);
  double pick13();  // 1, 2 or 3

  Foundation& game_;
  std::shared_ptr<eng::RectShape> fader_;
  std::vector<eng::ObjWeak> gravity_;
  std::uint64_t gravityGeneration_ = 0;  // bumped when the list is emptied
};

}  // namespace vg
