// What the north-village streets share: the pirate woman who stands in three of them, the night
// behind the big bridge and the street lamps.
#pragma once
#include <string>
#include <vector>

#include "game/runtime/room.hpp"

namespace vg::ep1 {

// The pirate woman of one street: her pose pair (`stayN`/`talkN`), a grey tint, how far left of
// her hotspot Redoz steps up, her talk and her answer to any item.
struct PirateWoman {
  int pose = 1;
  bool grey = true;
  float stepX = -50;
  int talkFrom = 0, talkTo = 0;
  int wrongFrom = 0, wrongTo = 0;
};
// Her pose, her layer in front of the street (5), and her hotspot `PiratessaHS`: a talk, and for
// any item her answer, this street counted among the pestered ones and a step up to her.
void setUpPiratessa(Room& room, const PirateWoman& p);

// The night behind the streets by the big bridge: the sky at half brightness and the second sky
// (layer 1), the bridge, the second sky in black (`cielo`) and a fog bank (layer 2).
std::vector<ObjDef> bridgeBackdrop(float cx, float cy);
// Street lamps and their pulsing warm light, `file` and its "luci" twin, on layer grp.
std::vector<ObjDef> streetLamps(const std::string& file, float x, float y, int grp);

}  // namespace vg::ep1
