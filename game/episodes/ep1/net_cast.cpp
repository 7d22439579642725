// The net cast: Redoz's close-up swinging the net, then whatever the net reaches in the room.
#include "game/episodes/ep1/episode.hpp"
#include "game/foundation/util.hpp"
#include "game/game.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr double kSwayMs = 1500;

// A sway of `deg` degrees out and back, once.
eng::TweenParams netSway(float deg) {
  eng::TweenParams p;
  p.time = kSwayMs;
  p.delta = true;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("rotation", deg);
  return p;
}

// The fishbone the net pulls off the hanging fish, dropping to the ground.
void dropFishbone(Room& room) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  auto lisca = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/lisca.png", m.centerX(),
                                          m.centerY() - 200, room.frontGroup.get());
  if (!lisca) return;
  if (auto* fx = room.soundMng().effect("lisca")) fx->play();
  eng::TweenParams p;
  p.time = 1500;
  p.easing = eng::Easing::OutElastic;
  p.set("y", m.centerY() + 70);
  p.onComplete = [&room] {
    if (auto* fx = room.soundMng().effect("portaChiusa")) fx->play();
  };
  g.engine.transitions.to(lisca, std::move(p));
}

// The hanging fish were caught in the net (`preso` set and not false).
bool fishCaught(const eng::DisplayObject& fish) {
  if (!fish.vars.is_object()) return false;
  auto it = fish.vars.find("preso");
  return it != fish.vars.end() && !it->is_null() && *it != false && *it != 0;
}

}  // namespace

void netCast(Room& room) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  room.startCinematicAndPause();
  auto redoz = room.currentCharacter;
  if (redoz) redoz->isVisible = false;
  auto closeUp = g.engine.display.newGroup(room.frontGroup.get());
  const std::string dir = "lib/img/scenes/tarnholm/retino/";
  g.imgLoader.createNewImage(dir + "cielo.png", m.centerX(), m.centerY(), closeUp.get());
  auto arm = g.imgLoader.createNewImage(dir + "braccio.png", m.centerX(), m.centerY(), closeUp.get());
  auto face = g.imgLoader.createNewImage(dir + "faccia.png", m.centerX(), m.centerY(), closeUp.get());
  if (face) g.engine.transitions.to(face, netSway(4));
  auto sway = netSway(-35);
  std::weak_ptr<eng::Group> weakUp = closeUp;
  sway.onComplete = [&room, redoz, weakUp] {
    if (room.tornDown) return;
    if (redoz) redoz->isVisible = true;
    auto removeCloseUp = [weakUp] {
      if (auto up = weakUp.lock()) up->removeSelf();
    };
    if (auto shell = room.obj("conchigliaGialla"); shell && shell->hasMethod("preparaConchiglia")) {
      shell->call("preparaConchiglia");
      removeCloseUp();
      room.endCinematicAndResume();
    } else if (auto fish = room.obj("pesciAppesi1"); fish && fishCaught(*fish)) {
      if (fish->hasMethod("preparaPesce")) fish->call("preparaPesce");
      dropFishbone(room);
      removeCloseUp();
      room.updateConversation(10140, 10142, [&room] { room.endCinematicAndResume(); });
    } else {
      removeCloseUp();
      room.updateConversation(103413, std::nullopt, [&room] { room.endCinematicAndResume(); });
    }
  };
  if (arm)
    g.engine.transitions.to(arm, std::move(sway));
  else
    sway.onComplete();
}

}  // namespace vg::ep1
