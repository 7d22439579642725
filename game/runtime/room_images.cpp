/*
 * Thin helpers that reach through the room to the game's image loader, with a layer as parent, and
 * to the engine's random generator.
 */
#include "game/runtime/room_images.hpp"

#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

std::shared_ptr<eng::Image> roomImage(Room& room, const std::string& path, int grp, float x, float y) {
  return room.game.imgLoader.createNewImage(path, x, y, room.getGrp(grp).get());
}

int roomRandom(Room& room, int lo, int hi) { return static_cast<int>(room.game.engine.random.range(lo, hi)); }

}  // namespace vg
