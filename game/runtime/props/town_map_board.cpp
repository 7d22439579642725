#include "game/runtime/props/town_map_board.hpp"

#include "game/game.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

// The right edge exit now leads to the town map, and is taken.
void mappaLeadOn(Game& g, Room& r) {
  auto idx = g.navigator.getIdx("citta.mappaCitta");
  auto limitR = r.obj("limitR");
  if (!idx || !limitR) {
    g.util.print("mappaCitta: no town map room or no right edge exit to lead on");
    return;
  }
  g.baseSceneHelper.setChangeSceneToIdx(limitR, *idx, true);
  if (auto* e = objExt(limitR); e && e->performOnView) e->performOnView();
}

}  // namespace

std::shared_ptr<eng::Image> makeMappaCitta(Game& game, Room& room, float x, float y, eng::Group& group) {
  auto img = game.imgLoader.createNewImage("lib/img/scenes/tarnholm/mappaCitta.png", x, y, &group);
  if (!game.gameProgress.isFlagSet("cenato")) {
    img->isVisible = false;
    return img;
  }
  Game* g = &game;
  Room* r = &room;
  OnView v;
  v.action = [g, r] {
    if (r->tornDown) return;
    doIfFunction(r->startCinematicAndPause);
    auto& gp = g->gameProgress;
    auto leadOn = [g, r] {
      if (!r->tornDown) mappaLeadOn(*g, *r);
    };
    if (gp.isFlagSet("mappaUsed")) {
      leadOn();
      return;
    }
    gp.progress["mappaUsed"] = 1;
    if (auto* c = character(r->currentCharacter)) c->doThenStay("osservaDiSpalle");
    if (!r->updateConversation) {
      leadOn();
      return;
    }
    // An old save may lack the count: none so far.
    const int wrong = gp.intVar("wrongItemsCount", 0);
    if (wrong < kMappaWrongItemsThreshold) {
      r->updateConversation(
          8101, 8107, [r, leadOn] { r->updateConversation(8109, 0, leadOn, Json(), std::string()); }, Json(),
          std::string());
    } else {
      r->updateConversation(8101, 8108, leadOn, Json::array({std::to_string(wrong)}), std::string());
    }
  };
  ensureObjExt(*img).onView = std::move(v);
  return img;
}

}  // namespace vg
