#include "game/episodes/ep1/outskirts/net_closeup.hpp"

#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/game.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr double kNetGrowMs = 1500, kNetClearMs = 3000, kNetSlideMs = 1500;
constexpr float kNetStartScale = 0.85f, kNetCatchTurn = -15;

}  // namespace

std::vector<ObjDef> netCloseUpRows(float cx, float cy, int layer, const std::string& catchImg) {
  using namespace vg::rows;
  const std::string dir = kSpiaggia;
  return {
      img(dir + "retinone1.png").at(cx, cy).grp(layer),
      img(dir + "retinone2.png").at(cx - 40, cy).grp(layer).scale(kNetStartScale).id("retinone"),
      img(catchImg)
          .at(cx, cy)
          .grp(layer)
          .scale(kNetStartScale)
          .rotation(kNetCatchTurn)
          .id("retinoneBottiglione"),
      img(dir + "retinone1.png").at(cx, cy).grp(layer).alpha(0.95f).id("retinoneAcqua"),
  };
}

void playNetCloseUp(Room& room, int layer, Hook onSlid) {
  auto& tr = room.game.engine.transitions;
  const float cx = room.game.engine.display.metrics.centerX();
  auto grp = room.getGrp(layer);
  grp->isVisible = true;
  if (auto* fx = room.soundMng().effect("schizzi")) fx->play();
  auto net = room.obj("retinone"), caught = room.obj("retinoneBottiglione"),
       water = room.obj("retinoneAcqua");
  for (const auto& o : {net, caught}) {
    if (!o) continue;
    eng::TweenParams grow;
    grow.time = kNetGrowMs;
    grow.set("xScale", 1).set("yScale", 1);
    if (o == caught) grow.set("rotation", 0);
    tr.to(o, std::move(grow));
    eng::TweenParams slide;
    slide.time = kNetSlideMs;
    slide.delay = kNetGrowMs + 10;
    slide.set("x", cx - 300);
    if (o == net) {
      std::weak_ptr<LayerGroup> weak = grp;
      Room* rp = &room;
      slide.onComplete = [weak, rp, onSlid] {
        if (rp->tornDown) return;
        if (auto g = weak.lock()) g->isVisible = false;
        if (onSlid) onSlid();
      };
    }
    tr.to(o, std::move(slide));
  }
  if (water) {
    eng::TweenParams clear;
    clear.time = kNetClearMs;
    clear.set("alpha", 0);
    tr.to(water, std::move(clear));
  }
}

}  // namespace vg::ep1
