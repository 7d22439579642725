// What the rooms in and around the inn share: the grey light they tint characters with.
#pragma once
#include "engine/display/display_object.hpp"

namespace vg::ep1 {

// obj and everything in it tinted grey at v (1: untouched).
void tintGrey(const eng::ObjPtr& obj, float v);

}  // namespace vg::ep1
