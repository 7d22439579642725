// The net cast: Redoz's close-up swinging the net, then whatever the net reaches in the room.
#include "game/episodes/ep1/net_cast.hpp"

#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

// Swings out to `deg` and back, `times` times; the arm's last swing ends the cast.
eng::TweenParams netSway(double swingMs, float deg, int times) {
  eng::TweenParams p;
  p.time = swingMs;
  p.iterations = times;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("rotation", deg);
  return p;
}

bool netPrepared(const eng::ObjPtr& o, const char* method) { return o && o->hasMethod(method); }

// The hanging fish were caught in the net (`preso` set to anything but false or 0).
bool fishCaught(const eng::DisplayObject& fish) {
  if (!fish.vars.is_object()) return false;
  auto it = fish.vars.find("preso");
  return it != fish.vars.end() && !it->is_null() && *it != false && *it != 0;
}

// The fishbone drops into the close-up; the close-up goes when it lands, then Redoz speaks.
void dropFishbone(Room& room, const std::shared_ptr<eng::Group>& closeUp) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  auto bone = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/lisca.png", m.centerX(),
                                         m.centerY() - 200, closeUp.get());
  if (auto* e = g.soundMng.effect("lisca")) e->play(1);
  std::weak_ptr<eng::Group> wClose = closeUp;
  auto landed = [&room, wClose] {
    if (room.tornDown) return;
    if (auto* e = room.soundMng().effect("portaChiusa")) e->play(1);
    if (auto up = wClose.lock()) up->removeSelf();
    room.updateConversation(10140, 10142, [&room] { room.endCinematicAndResume(); });
  };
  if (!bone) return landed();
  eng::TweenParams drop;
  drop.time = 1500;
  drop.easing = eng::Easing::OutElastic;
  drop.set("y", m.centerY() + 70);
  drop.onComplete = landed;
  g.engine.transitions.to(bone, std::move(drop));
}

void netFinish(Room& room, const std::shared_ptr<eng::Group>& closeUp) {
  if (room.currentCharacter) room.currentCharacter->isVisible = true;
  const NetCatch c = netCatch(room);
  if (c == NetCatch::fish) {
    room.obj("pesciAppesi1")->call("preparaPesce");
    dropFishbone(room, closeUp);
    return;
  }
  if (closeUp) closeUp->removeSelf();
  if (c == NetCatch::shell) {
    room.obj("conchigliaGialla")->call("preparaConchiglia");
    room.endCinematicAndResume();
    return;
  }
  room.updateConversation(103413, std::nullopt, [&room] { room.endCinematicAndResume(); });
}

}  // namespace

NetCatch netCatch(const Room& room) {
  if (netPrepared(room.obj("conchigliaGialla"), "preparaConchiglia")) return NetCatch::shell;
  auto fish = room.obj("pesciAppesi1");
  if (netPrepared(fish, "preparaPesce") && fishCaught(*fish)) return NetCatch::fish;
  return NetCatch::nothing;
}

void netCast(Room& room) {
  auto& g = room.game;
  const auto& m = g.engine.display.metrics;
  room.startCinematicAndPause();
  if (room.currentCharacter) room.currentCharacter->isVisible = false;
  eng::Group* parent = room.frontGroup ? room.frontGroup.get() : room.mainFrame.get();
  auto closeUp = g.engine.display.newGroup(parent);
  if (auto sky = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/spiaggia/cielo.png", m.centerX(),
                                            m.centerY(), closeUp.get()))
    sky->alpha = 0.8f;
  auto arm = g.imgLoader.createNewImage("lib/img/scenes/tarnholm/spiaggia/retinoBraccio.png",
                                        m.centerX() + 90, m.centerY() + 110, closeUp.get());
  auto face =
      g.imgLoader.newSmartSprite("chrRedozFace.png", "retino", closeUp.get(), m.centerX(), m.centerY() + 110);
  if (face) g.engine.transitions.to(face, netSway(2000, 5, 3));
  std::weak_ptr<eng::Group> wClose = closeUp;
  auto finish = [&room, wClose] {
    if (room.tornDown) return;
    netFinish(room, wClose.lock());
  };
  if (!arm) return finish();
  arm->anchorY = 1;  // the arm swings from the shoulder at its bottom edge
  auto sway = netSway(1000, -5, 3);
  sway.onComplete = finish;
  g.engine.transitions.to(arm, std::move(sway));
}

}  // namespace vg::ep1
