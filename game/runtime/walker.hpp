// `walker`: each frame hands the joystick's direction and speed to the controlled character's
// `go` (goStandard, in walker.cpp with the character's other walking operations), and stops a
// walking character while input is paused or a cinematic runs.
#pragma once
#include <memory>

#include "engine/display/display_object.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

class Runtime;
class Room;

class Walker : public WalkerSeam {
 public:
  explicit Walker(Runtime& game);
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

  // Keeps the joystick and appends the walker step to the room's per-frame list.
  void init(JoystickSeam* joystick, Room& room);
  void setCharacter(const eng::ObjPtr& character) { character_ = character; }
  void pause() { paused = true; }
  void resume() override { paused = false; }
  // Forgets the character and stops the step until free.
  void turnOff();
  void free();
  // One walker step.
  void step();

  // WalkerSeam.
  eng::ObjPtr character() const override { return character_.lock(); }
  bool isPaused() const override { return paused; }

  // `isPaused`: the ghost spot writes it directly.
  bool paused = false;
  bool turnedOff = false;
  JoystickSeam* joystick = nullptr;

 private:
  Runtime& game_;
  eng::ObjWeak character_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vg
