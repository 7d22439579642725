#include "game/runtime/props/story_props.hpp"

#include "game/foundation/smart_sprite.hpp"
#include "game/game.hpp"
#include "game/runtime/props/mirror.hpp"
#include "game/runtime/props/puzzle_pieces.hpp"
#include "game/runtime/props/town_map_board.hpp"

namespace vg {

void addStoryProps(Game& game) {
  Game* g = &game;
  auto& f = game.objectFactory;
  f.addProp("specchio", [g](float x, float y, eng::Group& layer, ObjDef&) -> eng::ObjPtr {
    return makeSpecchio(*g, x, y, layer);
  });
  f.addProp("mappaCitta", [g](float x, float y, eng::Group& layer, ObjDef& row) -> eng::ObjPtr {
    if (!row.scene) throw std::runtime_error("mappaCitta: a row without its room");
    return makeMappaCitta(*g, *row.scene, x, y, layer);
  });
  f.addProp("manoSeppia", [g](float x, float y, eng::Group& layer, ObjDef&) -> eng::ObjPtr {
    return makeManoSeppia(*g, x, y, layer);
  });
  f.addProp("piramide", [g](float x, float y, eng::Group& layer, ObjDef& row) -> eng::ObjPtr {
    return makePiramide(*g, row.scene, x, y, layer, row.id);
  });
  f.addProp("dado", [g](float x, float y, eng::Group& layer, ObjDef&) -> eng::ObjPtr {
    return makeDado(*g, x, y, layer);
  });
}

}  // namespace vg
