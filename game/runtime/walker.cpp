/*
 * Turns joystick input into steps of the controlled character, frame by frame, and lets the camera
 * follow. init hangs step on the room's frame list, and step passes the joystick's values to the
 * character's go. goStandard then chooses between turning, walking and stopping, with walkForSpeed
 * supplying the distance for the camera. After a walk, tmrUltimoPasso blocks further steps until
 * resetUltimoPasso clears it.
 */
#include "game/runtime/walker.hpp"

#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg {

Walker::Walker(Runtime& game) : game_(game) {}

void Walker::init(JoystickSeam* joy, Room& room) {
  joystick = joy;
  std::weak_ptr<char> alive = alive_;
  // The room's list can outlive the walker; the weak token keeps the closure from using a
  // destroyed one.
  room.onFrameT.push_back([this, alive] {
    if (!alive.expired()) step();
  });
}

void Walker::turnOff() {
  character_.reset();
  turnedOff = true;
}

void Walker::free() {
  character_.reset();
  joystick = nullptr;
  turnedOff = false;
  resume();
}

void Walker::step() {
  if (turnedOff) return;
  const auto& room = game_.baseSceneHelper.room();
  if (!room) return;
  // Menu rooms have no walking.
  const auto* scene = game_.baseScene.current();
  if (!scene || !scene->created) return;
  const bool cinematic = room->isInCinematic();
  auto ch = character_.lock();
  auto* c = vg::character(ch);
  if (!c) return;
  // This also runs with the stick at rest: goStandard needs a call with no direction to notice
  // that the walk has ended.
  if (!paused && !c->isBlocked && joystick && !joystick->isPaused() && !cinematic && c->go)
    c->go(joystick->xDir(), joystick->xSpeed(), joystick->yDir(), joystick->ySpeed());
  // A character following a target keeps moving, since that walk does not come from the joystick.
  if ((paused || cinematic) && c->isInMovement() && !game_.behaviours.hasFollowTarget(ch.get()))
    c->smartStay();
}

// ---- walking operations of a player character ----

bool Character::isInMovement() const {
  const std::string seq = currSeq();
  return seq == "walk" || seq == "run";
}

bool Character::isPicking() const {
  const std::string seq = currSeq();
  return seq == "raccogli" || seq == "raccogliSu" || seq == "vaiDiFronte" || seq == "vaiDiSpalle" ||
         seq == "guardaDietro";
}

void Character::resetUltimoPasso() {
  // Must be cleared, as goStandard refuses steps while it is set; stay is skipped if another
  // sequence has taken over.
  tmrUltimoPasso.reset();
  if (isInMovement()) stay();
}

double Character::walkForSpeed(int dir, double speed) {
  auto s = sprite();
  if (!s) return 0;
  if (speed > 1)
    playSeq("run");
  else
    playSeq("walk");
  double v = speed > 1 ? 3 + customSpeed.value_or(0) : speed;
  auto* layer = dynamic_cast<LayerGroup*>(s->parent());
  const double nx = s->x + dir * v;
  if (!layer) {
    s->x = static_cast<float>(nx);
  } else {
    // With minX 0 and maxX 500 the limits are 20 and 480: a run of 3 from 479 would reach 482, so
    // x stays at 479, while an x of 10 is put at 21.
    const double lo = layer->minX + 20, hi = layer->maxX - 20;
    if (nx > lo && nx < hi) s->x = static_cast<float>(nx);
    if (s->x <= lo) s->x = static_cast<float>(layer->minX + 21);
    if (s->x >= hi) s->x = static_cast<float>(layer->maxX - 21);
  }
  lastCharacterSpeed = v;
  return dir * v;
}

void Character::goStandard(int xDir, double xSpeed, int yDir, double ySpeed) {
  auto s = sprite();
  if (!s || !game) return;
  if (isBlocked || isPicking() || tmrUltimoPasso || game->util.isPaused) return;
  auto& cam = game->camera;
  auto* layer = dynamic_cast<LayerGroup*>(s->parent());
  // Where the character stands on screen before this step decides whether the camera follows.
  const double absx = getAbsoluteX(*s);
  double dy = 0, dx = 0;
  if (ySpeed > 0.5) {
    dy = 2.0 * yDir;
  } else if (yDir == 0 && ySpeed == 0 && layer) {
    if (layer->y < -2)
      dy = -0.5;
    else if (layer->y > 2)
      dy = 0.5;
  }
  if (xDir != 0 && xSpeed > 0) {
    if (!isTurning) {
      hasWalked = false;
      if ((s->xScale < 0 && xDir > 0) || (s->xScale > 0 && xDir < 0))
        turning(xDir);
      else
        dx = walkForSpeed(xDir, xSpeed);
      hasWalked = true;
    } else {
      isTurning = false;
    }
    if (nearLimits)
      cam.zoomObjOut();
    else
      cam.zoomObjIn(static_cast<int>(xSpeed));
  } else {
    if (hasWalked && !isTurning) {
      hasWalked = false;
      if (tmrUltimoPasso) game->util.stopTimer(*tmrUltimoPasso);
      std::weak_ptr<SmartSprite> me = s;
      // hasWalked lets this start once per walk; the weak pointer covers a sprite destroyed before
      // the timer fires.
      tmrUltimoPasso = game->util.makeTimer(
          kLastStepMs,
          [me] {
            auto m = me.lock();
            if (auto* c = character(m.get())) c->resetUltimoPasso();
          },
          1, std::weak_ptr<void>(s));
    }
    cam.zoomObjOut();
  }
  // The camera stays while the character walks from an edge towards the middle of the screen,
  // and scrolls with it once it is in the middle band or beyond.
  const double cx = game->engine.display.metrics.centerX();
  // With the centre at 240, a walk left from 300 leaves the camera still until absx is 250 or
  // less.
  if ((dx < 0 && absx > cx + 10) || (dx > 0 && absx < cx - 10)) dx = 0;
  if (pauseCamY) dy = 0;
  if (dx != 0 || dy != 0) cam.move(dx, dy);
}

}  // namespace vg
