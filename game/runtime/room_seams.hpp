// What the camera, the scene helper and the entrance need of the joystick and the walker. Both
// come with the character issue; until then the pointers stay null and the callers skip them.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/display/display_object.hpp"

namespace vg {

// Key name -> held, as the joystick keeps it.
using HeldKeys = std::map<std::string, bool, std::less<>>;

class JoystickSeam {
 public:
  virtual ~JoystickSeam() = default;
  virtual bool isMoving() const = 0;
  virtual int xDir() const = 0;  // -1, 0, 1
  virtual int yDir() const = 0;
  virtual double xSpeed() const = 0;  // 0, 1, 2
  virtual double ySpeed() const = 0;
  virtual bool isPaused() const = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual const HeldKeys& heldKeys() const = 0;
};

class WalkerSeam {
 public:
  virtual ~WalkerSeam() = default;
  // The controlled character, or null.
  virtual eng::ObjPtr character() const = 0;
  virtual bool isPaused() const = 0;
  virtual void resume() = 0;
};

}  // namespace vg
