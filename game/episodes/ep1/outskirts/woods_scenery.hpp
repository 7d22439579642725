// Rows shared by the woods and the two wreck rooms: the night backdrop and the swinging lianas.
#pragma once
#include <vector>

#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

// Sky, the tinted overlay `cielo`, stars, far and near woods and a fog sheet (layers 1 to 3).
std::vector<ObjDef> woodsBackdropRows(float cx, float cy);
// Four lianas hung from their top edge, swinging a degree each way for ever.
std::vector<ObjDef> woodsLianaRows(float cx, float cy, int grp);
// Fog, a dark veil and fireflies (three swarms of growing size towards the front).
std::vector<ObjDef> woodsMistRows(float cx, float cy);
// What the three rooms share: Redoz on the feet line, the camera (800 px wide, characters on
// layer 6, no wobble, these layer speeds) and the backdrop rows as the start of `objs`.
void fillWoodsRoom(RoomDecl& d, Room& room, std::vector<float> layersSpeed);

}  // namespace vg::ep1
