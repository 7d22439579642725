// What the ghost maze's rooms share: the night street's rows, the guards on patrol, the hiding
// behind columns, the capture that sends Redoz back, and the ghost sailor shown by the mirror.
#pragma once
#include <string>
#include <vector>

#include "game/episodes/ep1/village/street.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

// The ids of the eight column spots, left to right.
const std::vector<std::string>& columnIds();
// The eight column spots of the colonnades, on the characters layer at feet line sy.
std::vector<ObjDef> columnSpots(float cx, float sy, int grp);
// Layer 1 of the maze's night: `backdrop`, the black fog band twice as wide, the stars, then
// `overStars`, the moon, the distant lighthouse and its stopped light rays.
std::vector<ObjDef> mazeSky(float cx, float cy, ObjDef backdrop, std::vector<ObjDef> overStars = {});
// The pier seen from afar: the backdrop of the streets past the columns.
ObjDef pierBackdrop(float cx, float cy);
// A house of the night street, at half brightness.
ObjDef mazeHouse(float x, float cy, int grp, std::string id);
// The street's clutter on the layer behind the characters: crates, barrels, grass, a plant, a floor
// prop (`floorId`) and the light rays upside down.
std::vector<ObjDef> mazeClutter(float cx, float cy, float sy, int grp, std::string floorId);
// The crates in front of the street, on `grp`.
ObjDef frontCrates(float cx, float sy, int grp);
// A colonnade picture at each x offset, tinted `shade`, and a plant, on the characters layer.
std::vector<ObjDef> colonnades(float cx, float sy, int grp, std::initializer_list<float> xs, float shade);
// The three fog props, one on each of `fogGrps`, and the black gradient band across the bottom.
std::vector<ObjDef> mazeFogAndBand(float cx, float cy, std::initializer_list<int> fogGrps, int frontGrp);
// Appends `more` to `rows`.
void add(std::vector<ObjDef>& rows, std::vector<ObjDef> more);
// The street's warm glows, one on each layer of `glowGrps`, breathing in legs of 2 s, and its
// two big street lamps on `lampGrp` with their breathing lights.
std::vector<ObjDef> mazeLights(float cx, float sy, std::initializer_list<int> glowGrps, int lampGrp);
// `swarms` swarms of `count` gnats on layer grp, spread along the street.
std::vector<ObjDef> gnats(float cx, float sy, int grp, int swarms, int count);

struct PatrolRow {
  const char* guard;
  const char* from;
  const char* to;
};
// Each guard patrols between its two spots, in layer `layer` at feet line y, starting 50 px right
// of its first spot; the speed starts at 0.55 and grows by 0.05 a guard. A catch runs `capture`.
void patrol(Room& room, const std::vector<PatrolRow>& rows, int layer, float y, float tint, int restartScene);
// The column hiding step: Redoz's brightness from the nearest column spot whose zone (zone x its
// width) he stands in; with `hides`, standing there keeps the guards from seeing him.
float columnShade(Room& room, const std::vector<std::string>& spots, float zone, float darkest, bool hides);
// The capture: line 10512, the guard's gesture, Redoz running off the left edge, a 2 s fade and
// the room `restartScene` opened. Acts once a visit, never on a hidden Redoz or in debug mode.
void capture(Room& room, const eng::ObjPtr& guard, int restartScene);
// Redoz runs off the left edge while the screen darkens over fadeMs; then the room `scene` opens.
void runBack(Room& room, int scene, double fadeMs);
// Leaves through the edge retargeted to `scene`, closed to the player.
void leaveThrough(Room& room, Edge edge, int scene);
// The ghost sailor: shown by the raised mirror, pointing when idle; `onSeen` runs at its reveal
// (once). Its figure and the particle effect's holder.
const eng::ObjPtr& mirrorGhost(Room& room, std::function<void()> onSeen);

}  // namespace vg::ep1
