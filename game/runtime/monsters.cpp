/*
 * Sends a monster to and fro through the shared behaviours and hangs a check on the room's frame
 * list that tests the monster against the room's current character. The check holds weak
 * references, so it goes quiet once the room or the monster is gone, and it reads the margin
 * afresh each frame.
 */
#include "game/runtime/monsters.hpp"

#include <cmath>

#include "game/runtime/context.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg {

bool Mostri::inCatchZone(double mx, double px, float facing, double margin) {
  if (!(std::abs(px - mx) < margin)) return false;
  // Facing right the zone runs from 30 px behind to the margin ahead; facing left only the band
  // from 30 px ahead to the margin.
  if (facing > 0) return mx < px + kBehind;
  // Facing left with the monster at 100, a player at 80 is passed by (100 > 110 fails) while one
  // at 60 is caught.
  if (facing < 0) return mx > px + kBehind;
  return false;
}

void Mostri::giraInTondo(Room& room, const eng::ObjPtr& monster, const eng::ObjPtr& a, const eng::ObjPtr& b,
                         std::optional<double> speed) {
  if (!monster) return;
  auto& bh = game_.behaviours;
  bh.resetFollow(monster);
  bh.giraInTondo(monster, a, b, speed);
  if (auto* m = character(monster)) m->collisionMargin = static_cast<float>(kCollisionMargin);
  std::weak_ptr<Room> roomWeak = game_.baseSceneHelper.room();
  eng::ObjWeak weak = monster;
  room.onFrameT.push_back([roomWeak, weak] {
    auto r = roomWeak.lock();
    auto mo = weak.lock();
    if (!r || r->tornDown || !isDisplayObjValid(mo)) return;
    auto* m = character(mo);
    auto p = r->currentCharacter;
    if (!m || !isDisplayObjValid(p)) return;
    auto* pc = character(p);
    if (m->stopped || r->decl.isGameOver || (pc && pc->isSafe)) return;
    const double margin = m->collisionMargin > 0 ? m->collisionMargin : kCollisionMargin;
    if (!inCatchZone(getAbsoluteX(*mo), getAbsoluteX(*p), mo->xScale, margin)) return;
    if (m->isBeccatore && pc) pc->beccato = true;
    if (auto hook = m->afterAttack) hook();
  });
}

}  // namespace vg
