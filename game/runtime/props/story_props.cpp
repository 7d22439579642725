/*
 * Adapts the story piece makers to the one constructor signature that addProps accepts, then
 * registers them by name. Each wrapper passes on just the arguments its maker takes.
 */
#include "game/runtime/props/story_props.hpp"

#include <stdexcept>

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/props/mirror.hpp"
#include "game/runtime/props/prop_kit.hpp"
#include "game/runtime/props/puzzle_pieces.hpp"
#include "game/runtime/props/town_map_board.hpp"

namespace vg {

namespace {

eng::ObjPtr storySpecchio(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  return makeSpecchio(g, x, y, layer);
}
eng::ObjPtr storyMappaCitta(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  // makeMappaCitta takes the room by reference, so a null scene has to be stopped before it is
  // dereferenced.
  if (!row.scene) throw std::runtime_error("mappaCitta: a row without its room");
  return makeMappaCitta(g, *row.scene, x, y, layer);
}
eng::ObjPtr storyManoSeppia(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  return makeManoSeppia(g, x, y, layer);
}
eng::ObjPtr storyPiramide(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  // The scene may be null here, since the slices only store the pointer. row.id becomes part of
  // the face image names, so it must match the files.
  return makePiramide(g, row.scene, x, y, layer, row.id);
}
eng::ObjPtr storyDado(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  return makeDado(g, x, y, layer);
}

}  // namespace

void registerStoryProps(ObjectFactory& factory, Runtime& game) {
  props::addProps(factory, game,
                  {{"specchio", storySpecchio},
                   {"mappaCitta", storyMappaCitta},
                   {"manoSeppia", storyManoSeppia},
                   {"piramide", storyPiramide},
                   {"dado", storyDado}});
}

}  // namespace vg
