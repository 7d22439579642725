// The inn and shop rooms' characters: placed by the room, found by id.
#pragma once
#include <string>

#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

// A character of the room (not the player's) standing at (x, y), facing right (1) or left (-1).
inline CharacterPlacement npcAt(const char* id, std::string file, float x, float y, float xScale) {
  CharacterPlacement p;
  p.id = id;
  p.fileName = std::move(file);
  p.x = x;
  p.y = y;
  p.isNPC = true;
  p.attributes["xScale"] = xScale;
  return p;
}

// The display object of a character of the room (room.npc's checks: a missing id throws).
inline const eng::ObjPtr& figureOf(Room& room, const std::string& id) {
  room.npc(id);
  return room.characters.at(id);
}

}  // namespace vg::ep1
