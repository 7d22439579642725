// Scripted input for tests: one key or touch event straight into the engine's dispatch.
#pragma once
#include <string>

#include "engine/engine.hpp"

namespace vgtest {

inline void sendKey(eng::Engine& engine, eng::KeyPhase phase, const std::string& name,
                    const std::string& device = "keyboard") {
  eng::KeyEvent e;
  e.phase = phase;
  e.keyName = name;
  e.device = device;
  engine.events.dispatch(e);
}

inline void sendTouch(eng::Engine& engine, eng::TouchPhase phase, float x, float y, int id = 1) {
  eng::TouchEvent e;
  e.phase = phase;
  e.id = id;
  e.x = x;
  e.y = y;
  engine.events.dispatch(e);
}

}  // namespace vgtest
