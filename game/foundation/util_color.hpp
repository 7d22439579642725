// Walks over a display tree that recolour, tween, darken, distort, pause or strip its leaves.
//
// A group's children are visited from the last to the first; anything that is not a group is a leaf.
// Leaf flags (in `vars`): noColor (never recoloured or colour-tweened), isDebugRect (never recoloured),
// noDark (skipped, with everything below it, by endark). `originalFill` in `vars` is the colour
// saved by saveOriginalCOlor.
#pragma once
#include <functional>

#include "engine/anim/transitions.hpp"
#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

using eng::Json;

// Whether a leaf takes a fill colour (lines, emitters and groups do not).
bool hasFillColor(const eng::DisplayObject& o);

// colour is [r, g, b] or [r, g, b, a] (0..1); anything else does nothing. A missing alpha is taken
// as 1 and written into the given list.
void setFillColor(eng::DisplayObject* obj, Json& colour);
void setFillColor(eng::DisplayObject* obj, Json&& colour);

// A tween of the fill of every leaf that is not noColor, all with the same params (fill properties).
void colorTransition(eng::Transitions& tr, eng::DisplayObject* obj, const eng::TweenParams& params);
// The same, each leaf's tween started by `to` (a room starts them as its own).
void colorTransition(const std::function<void(const eng::ObjPtr&, const eng::TweenParams&)>& to,
                     eng::DisplayObject* obj, const eng::TweenParams& params);
// Cancels the colour tweens on obj and everything below it (groups included).
void resetColorTransition(eng::Transitions& tr, eng::DisplayObject* obj);

void saveOriginalCOlor(eng::DisplayObject* obj);
void setOriginalColor(eng::DisplayObject* obj);

// The exposure filter on obj's fill.
void endarkObj(eng::DisplayObject* obj, float exposure);
// Darkens every child of a group that is not noDark; a leaf given as the group is left alone.
void endark(eng::DisplayObject* group, float exposure = -1);

// Clears the fill effect of every leaf that has one and removes its fill (before a room is torn down).
void removeChildrenEffects(eng::DisplayObject* obj);

// Pauses (or plays) every smart sprite (vars isSmartSprite and a "pause" method) without walking
// into it; groups are walked.
void pauseAllSprites(eng::DisplayObject* obj, bool pause);

// list of {k, v}: each leaf's corner offset k (x1, y1 ... x4, y4) becomes v.
void distorci(eng::DisplayObject* obj, const Json& list);

}  // namespace vg
