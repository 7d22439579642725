// Scenery shared by the swamp rooms: the bobbing and swinging loops, the lianas, and the bank
// of the landing, the cave mouth and the bonus spots.
#pragma once
#include <vector>

#include "engine/anim/transitions.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

// An endless rocking of `ms`: `dy` px down and `turn` degrees more, and back (a row starts at its
// own rotation).
eng::TweenParams swampBob(double ms, float dy, float turn);

// A liana hanging from its top on `layer`, swinging between -1 and +1 degrees over `ms`.
rows::Row swampLiana(float x, float y, int layer, double ms, bool otherWay = false);

// The rowing boat at half brightness on `layer`, bobbing 1 px and 2 degrees over 3 s.
rows::Row swampBoat(float x, float y, int layer);

// What the bank rooms differ in.
struct SwampBank {
  bool cave = false;                      // the cave picture behind the bank
  std::vector<float> bushes = {-200.0f};  // x offsets of the bushes on layer 5
  bool boat = true;                       // the moored boat on layer 8, scenery only
};

// The bank's scenery rows around (cx, cy), layers 1 to 13.
std::vector<ObjDef> swampBankRows(float cx, float cy, const SwampBank& bank);

// The room of the cave mouth and the bonus spots: Redoz walked in on the bank, its camera, its rows.
void swampBankDecl(RoomDecl& d, float cx, float cy, const SwampBank& bank);

}  // namespace vg::ep1
