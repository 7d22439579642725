#include "game/episodes/ep1/net_cast.hpp"

#include "game/game.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr double kNetSwingMs = 600;

eng::TweenParams netTween(double ms, eng::Easing e = eng::Easing::Linear) {
  eng::TweenParams p;
  p.time = ms;
  p.easing = e;
  return p;
}

bool netPrepared(const eng::ObjPtr& o, const char* method) { return o && o->hasMethod(method); }

void netFinish(Room& room, const std::shared_ptr<eng::Group>& closeUp) {
  auto& g = room.game;
  if (room.currentCharacter) room.currentCharacter->isVisible = true;
  const NetCatch c = netCatch(room);
  if (closeUp) closeUp->removeSelf();
  if (c == NetCatch::shell) {
    room.obj("conchigliaGialla")->call("preparaConchiglia");
    room.endCinematicAndResume();
    return;
  }
  if (c == NetCatch::nothing) {
    room.updateConversation(103413, std::nullopt, [&room] { room.endCinematicAndResume(); });
    return;
  }
  room.obj("pesciAppesi1")->call("preparaPesce");
  const auto& m = g.engine.display.metrics;
  eng::Group* parent = room.frontGroup ? room.frontGroup.get() : room.mainFrame.get();
  auto bone = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/lisca.png", m.centerX(),
                                         m.centerY() - 200, parent);
  if (auto* e = g.soundMng.effect("lisca")) e->play(1);
  auto drop = netTween(1500, eng::Easing::OutElastic);
  drop.set("y", m.centerY() + 70);
  drop.onComplete = [&room] {
    if (room.tornDown) return;
    if (auto* e = room.soundMng().effect("portaChiusa")) e->play(1);
    room.updateConversation(10140, 10142, [&room] { room.endCinematicAndResume(); });
  };
  g.engine.transitions.to(bone, std::move(drop));
}

}  // namespace

NetCatch netCatch(const Room& room) {
  if (netPrepared(room.obj("conchigliaGialla"), "preparaConchiglia")) return NetCatch::shell;
  auto fish = room.obj("pesciAppesi1");
  if (netPrepared(fish, "preparaPesce") && fish->vars.value("preso", false)) return NetCatch::fish;
  return NetCatch::nothing;
}

void netCast(Room& room) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  room.startCinematicAndPause();
  if (room.currentCharacter) room.currentCharacter->isVisible = false;
  eng::Group* parent = room.frontGroup ? room.frontGroup.get() : room.mainFrame.get();
  auto closeUp = g.engine.display.newGroup(parent);
  g.imgLoader.createNewImage("lib/img/scenes/tarnholm/spiaggia/cielo.png", m.centerX(), m.centerY(),
                             closeUp.get());
  auto arm = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/retinoBraccio.png", m.centerX() + 40,
                                        m.centerY() + 40, closeUp.get());
  auto face = g.imgLoader.newSmartSprite("chrRedozFace.png", "retino", closeUp.get(), m.centerX() - 60,
                                         m.centerY() + 60);
  auto sway = netTween(kNetSwingMs, eng::Easing::ContinuousLoop);
  sway.iterations = 2;
  sway.set("rotation", -30);
  std::weak_ptr<eng::Group> wClose = closeUp;
  sway.onComplete = [&room, wClose] {
    if (room.tornDown) return;
    netFinish(room, wClose.lock());
  };
  g.engine.transitions.to(arm, std::move(sway));
  if (face) {
    auto bob = netTween(kNetSwingMs, eng::Easing::ContinuousLoop);
    bob.iterations = 2;
    bob.set("rotation", 5);
    g.engine.transitions.to(face, std::move(bob));
  }
}

}  // namespace vg::ep1
