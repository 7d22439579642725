// The net close-up of the swamp rooms: the net and its catch come up out of the water, the water
// clears, and both slide away.
#pragma once
#include <string>
#include <vector>

#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

// The close-up's rows on `layer`: backdrop, `retinone`, the catch `retinoneBottiglione` (picture
// catchImg) and the water over them, `retinoneAcqua`.
std::vector<ObjDef> netCloseUpRows(float cx, float cy, int layer, const std::string& catchImg);

// Shows the layer and plays the close-up; when the slide ends the layer is hidden and onSlid runs.
void playNetCloseUp(Room& room, int layer, Hook onSlid = {});

}  // namespace vg::ep1
