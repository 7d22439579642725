// The two swamp banks at the end of the maze's bonus routes: one thing to look at whose lines
// unlock an achievement; the left edge goes back to the maze.
#pragma once
#include <string>
#include <vector>

#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

struct BonusSpot {
  std::vector<float> bushes;  // x offsets of the bushes
  std::string image;          // what `fonte` shows
  float imageDy = 0;          // its height from the screen centre
  int linesFrom = 0, linesTo = 0;
  int wrongFrom = 0, wrongTo = 0;
  std::string achievement;
};

void fillBonusSpot(RoomDecl& d, Room& room, const BonusSpot& spot);

}  // namespace vg::ep1
