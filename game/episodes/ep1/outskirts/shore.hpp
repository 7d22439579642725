// What the shore rooms west of the harbour share: camera, music, loops, exits, seagulls, pick-ups.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/episodes/ep1/outskirts/night_sky.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/foundation/names.hpp"
#include "game/runtime/room_decl.hpp"

namespace vg::ep1 {

// Redoz alone on the shore line, the shore camera with these layer speeds, walked in.
void shoreDecl(RoomDecl& d, Room& room, std::vector<float> layersSpeed);
// After dinner the shore plays "casualAllegra2" at 0.8; before it, `before` (none: the music goes on).
void shoreMusic(RoomDecl& d, Room& room, const std::string& before);
// The sea and the seagulls loop, and the edges lead to the rooms on either side.
void openShore(Room& room, SceneId left, SceneId right);
// Three flocks of distant seagulls crossing the sky.
std::vector<ObjDef> distantSeagulls(float cx, float cy, int grp);
// A row animation of grass in the wind.
ObjDef swirling(ObjDef row, float intensity, double speed);
// obj becomes a pickable item (unless taken before) whose pick-up says line; reach in px.
void pickableWithLine(Room& room, const std::string& id, int line, std::optional<float> reach = std::nullopt);

}  // namespace vg::ep1
