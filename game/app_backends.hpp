// The windowed engine: the real platform, renderer and audio backends behind the engine.
#pragma once
#include <memory>

#include "engine/engine.hpp"

namespace vg {

// Null when this build has no window backends; the caller then runs headless.
std::unique_ptr<eng::Engine> makeWindowedEngine(const eng::EngineConfig& cfg);

}  // namespace vg
