// What the room props share: the whole-number draws, the tweens and timers that keep them moving,
// the fields of their rows, and their one contact with the room they dress.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/anim/transitions.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/animations.hpp"

namespace vg {

class Runtime;
class ObjectFactory;
struct ObjDef;

namespace props {

// --- the room contact: everything a prop needs of the room goes through these two ---

// The per-frame list of the room the row is built into (the factory sets row.scene).
FrameList& roomFrameList(const ObjDef& row);
// The room's width at parallax speed 1.
float roomParallaxW(const ObjDef& row);

// Appends a step to a per-frame list that holds obj weakly and does nothing once obj is gone or
// removed from the tree, so a prop taken out of a room stops costing anything but the check.
void addFrameStep(FrameList& list, const eng::ObjPtr& obj, std::function<void(eng::DisplayObject&)> step);

// A prop constructor written against the game.
using PropFn = eng::ObjPtr (*)(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row);
// Registers each prop of the table under its name.
void addProps(ObjectFactory& f, Runtime& g, std::initializer_list<std::pair<const char*, PropFn>> table);

// --- draws ---
int rnd(Runtime& g, int a, int b);  // whole number in a..b
int pn(Runtime& g);                 // -1 or 1

// --- row fields read from the row's extra inputs ---
std::optional<double> rowNumber(const ObjDef& row, const char* key);
std::string rowText(const ObjDef& row, const char* key);

// A flag a room sets on an object: true, or a number other than 0.
bool flag(const eng::DisplayObject& o, const char* key);

// --- tweens ---
using Props = std::initializer_list<std::pair<const char*, float>>;
// A plain tween to the targets.
eng::TweenParams tween(Props props, double ms, double delay = 0);
// A swing: to the targets and back within ms, `times` times (-1 for ever).
eng::TweenParams swing(Props props, double ms, int times = -1, double delay = 0);
// Starts p on obj; a null obj starts nothing.
eng::TweenId start(Runtime& g, const eng::ObjPtr& obj, eng::TweenParams p);
// A cancellable timer owned by owner (skipped once owner is gone).
eng::TimerId after(Runtime& g, double ms, std::function<void()> fn, const eng::ObjPtr& owner,
                   int iterations = 1);

// A shape filled with an image (through the archive reader in archive mode).
void imageFill(Runtime& g, eng::DisplayObject& obj, const std::string& path);

}  // namespace props
}  // namespace vg
