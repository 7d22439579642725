/*
 * Builds the board image and, if dinner is over, gives it an on-view action that ends by sending
 * the player through the right edge exit. The first use plays one or two conversations before that
 * step, each started by the callback of the one before; later uses go straight to it.
 */
#include "game/runtime/props/town_map_board.hpp"

#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

// The right edge exit now leads to the town map, and is taken.
void mappaLeadOn(Runtime& g, Room& r) {
  auto idx = g.navigator.getIdx("citta.mappaCitta");
  auto limitR = r.obj("limitR");
  if (!idx || !limitR) {
    g.util.print("mappaCitta: no town map room or no right edge exit to lead on");
    return;
  }
  g.baseSceneHelper.setChangeSceneToIdx(limitR, *idx, true);
  if (auto* e = objExt(limitR)) e->performOnView();
}

}  // namespace

MappaLines mappaCittaLines(const GameProgress& gp) {
  // An old save may lack the count: none so far.
  const int wrong = gp.intVar("wrongItemsCount", 0);
  if (wrong < kMappaWrongItemsThreshold) return {.from = 8101, .to = 8107, .then = 8109, .params = nullptr};
  return {.from = 8101, .to = 8108, .then = std::nullopt, .params = Json::array({std::to_string(wrong)})};
}

std::shared_ptr<eng::Image> makeMappaCitta(Runtime& game, Room& room, float x, float y, eng::Group& group) {
  auto img = game.imgLoader.createNewImage("lib/img/scenes/tarnholm/mappaCitta.png", x, y, &group);
  // The flag is read once, during building: without it the image stays hidden and gets no action.
  if (!game.gameProgress.isFlagSet("cenato")) {
    img->isVisible = false;
    return img;
  }
  Runtime* g = &game;
  Room* r = &room;
  OnView v;
  v.action = [g, r] {
    if (r->tornDown) return;
    r->startCinematicAndPause();
    auto& gp = g->gameProgress;
    Hook leadOn = [g, r] {
      if (!r->tornDown) mappaLeadOn(*g, *r);
    };
    if (gp.isFlagSet("mappaUsed")) {
      leadOn();
      return;
    }
    // Set before the conversation starts, so any later use skips the lines.
    gp.progress["mappaUsed"] = 1;
    if (auto* c = character(r->currentCharacter)) c->doThenStay("osservaDiSpalle");
    const MappaLines l = mappaCittaLines(gp);
    Hook afterLines = leadOn;
    if (l.then)
      afterLines = [r, then = *l.then, leadOn] { r->updateConversation(then, std::nullopt, leadOn); };
    r->updateConversation(l.from, l.to, afterLines, l.params);
  };
  ensureObjExt(*img).onView = std::move(v);
  return img;
}

}  // namespace vg
