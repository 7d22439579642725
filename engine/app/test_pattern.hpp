// A test pattern scene of our own: images, text in several scripts, a sprite sequence, an emitter,
// fill effects, blend modes and a clipped rotating container, for checking a backend by eye.
#pragma once
#include <string>

namespace eng {

class Engine;

inline constexpr const char* kTestPatternScene = "testPattern";

// Registers the scene (its images are made in memory, so it needs no resources).
void registerTestPattern(Engine& engine);
// Registers it when needed and goes to it.
void showTestPattern(Engine& engine);

}  // namespace eng
