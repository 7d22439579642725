/*
 * Runs a street ride in which the rider keeps his x while the world moves left past him. Showing
 * the game builds the scene and hooks a per-frame step that steers, scrolls two background panels
 * and moves a list of things, testing them against the rider. The ramp starts a jump, ends
 * collisions and leads to quitting after 3000 ms; another hit stops the run, spins the rider away
 * and restarts. Quitting takes nothing down itself: it calls the caller's closure, and the scene
 * stays until it is removed.
 */
#include "game/episodes/ep1/outskirts/run_game.hpp"

#include <cmath>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

const std::string kArt = "lib/img/scenes/tarnholm/spiaggia/videogame/";
constexpr float kScroll = 5;
constexpr float kTop = 0, kBottom = 90;  // the rider stays strictly between these lanes
constexpr float kRiderLane = 20;
constexpr int kRampAchievement = 424;

// The room's state is asked for by type, so the pointer gets a type of its own.
struct RunGameSlot {
  std::shared_ptr<RunGame> game;
};

// The sign of the scale is dropped because mirrored cars have xScale -1; a negative half width
// would make the hit test fail for them.
float shownWidth(const eng::DisplayObject& o) { return o.width * std::abs(o.xScale); }
float shownHeight(const eng::DisplayObject& o) { return o.height * std::abs(o.yScale); }

eng::TweenParams tween(double ms) {
  eng::TweenParams p;
  p.time = ms;
  return p;
}

}  // namespace

RunGame::RunGame(Room& room) : room_(room) {}

// The game must be owned by a shared_ptr, since its callbacks rely on weak_from_this.
std::shared_ptr<RunGame> runGameOf(Room& room) {
  auto& slot = room.state<RunGameSlot>().game;
  if (!slot) slot = std::make_shared<RunGame>(room);
  return slot;
}

// A null parent leaves everything as it was. A game already on screen is removed first, which also
// returns the key slot, so the handler saved below is the outside one and not our own.
void RunGame::show(eng::Group* parent) {
  if (!parent) return;
  if (group_) remove();
  parent_ = parent;
  ++run_;
  stopped_ = false;
  jumped_ = false;  // a won run must not leave later runs without collisions
  build();
  auto& util = room_.util();
  selector_ = room_.keySelector({exit_});
  selector_->select(exit_);
  if (!slotSaved_) {
    savedSlot_ = util.onKeyForCurrentMenu;
    slotSaved_ = true;
  }
  util.onKeyForCurrentMenu = selector_->keyHandler();
  // The entry stays in the list across restarts and removals, where step simply returns. A second
  // entry would move everything twice per frame.
  if (!stepAdded_) {
    stepAdded_ = true;
    std::weak_ptr<RunGame> weak = weak_from_this();
    room_.onFrameT.push_back([weak] {
      if (auto g = weak.lock()) g->step();
    });
  }
}

void RunGame::remove() {
  // Raised first, so that timers and tweens of the ended run find a different number and do
  // nothing.
  ++run_;
  stopped_ = true;
  if (group_) group_->removeSelf();
  group_.reset();
  bgA_.reset();
  bgB_.reset();
  street_.reset();
  front_.reset();
  rider_.reset();
  shadow_.reset();
  exit_.reset();
  things_.clear();
  selector_.reset();
  // Back to whoever had the keys, so a later action key no longer reaches our exit.
  if (slotSaved_) {
    room_.util().onKeyForCurrentMenu = std::move(savedSlot_);
    // A moved-from function has no defined content, so it is emptied explicitly.
    savedSlot_ = nullptr;
    slotSaved_ = false;
  }
}

// Groups are created from back to front: two backgrounds, street, near cars, then the frame and
// the exit button over them all.
void RunGame::build() {
  auto& d = room_.display();
  auto& img = room_.imgLoader();
  const float cx = room_.frame().centerX(), cy = room_.frame().centerY();
  group_ = d.newGroup(parent_);
  bgA_ = d.newGroup(group_.get());
  bgB_ = d.newGroup(group_.get());
  auto town = img.createNewImage(kArt + "paeseBg.png", cx, cy - 20, bgA_.get());
  // Measured on the town picture alone, because this width is the distance at which the two panels
  // repeat.
  bgWidth_ = shownWidth(*town);
  img.createNewImage(kArt + "villetta.png", cx - 60, cy + 5, bgA_.get());
  img.createNewImage(kArt + "paeseBg.png", cx, cy - 20, bgB_.get());
  img.createNewImage(kArt + "palla.png", cx - 120, cy + 5, bgB_.get());
  img.createNewImage(kArt + "cespuglio1.png", cx - 80, cy, bgB_.get());
  img.createNewImage(kArt + "alberoParco.png", cx - 20, cy - 25, bgB_.get());
  auto bench = img.createNewImage(kArt + "panchina.png", cx + 30, cy + 2, bgB_.get());
  bench->xScale = bench->yScale = 0.8f;
  img.createNewImage(kArt + "idrante.png", cx + 70, cy + 4, bgB_.get());
  img.createNewImage(kArt + "idrante.png", cx + 140, cy + 4, bgB_.get());
  img.createNewImage(kArt + "scivolo.png", cx + 110, cy - 5, bgB_.get());
  bgB_->x = bgWidth_;
  street_ = d.newGroup(group_.get());
  front_ = d.newGroup(group_.get());
  img.createNewImage(kArt + "cornice.png", cx, cy, group_.get());

  auto rider = img.newSmartSprite("zkteam.png", "junior", street_.get(), cx, cy + kRiderLane);
  rider_ = rider;
  auto shadow = d.newRoundedRect(street_.get(), cx, rider_->y + shownHeight(*rider_) / 2,
                                 shownWidth(*rider_) / 2, 5, 5);
  shadow->fill = eng::Paint::solid({0, 0, 0, 1});
  shadow->alpha = 0;
  shadow_ = shadow;

  // Things gain their speed and lose kScroll each frame, so these friends close in at 3, 2 and 1
  // units per frame.
  const std::pair<const char*, float> friends[] = {{"tommy", 1500}, {"timmy", 2000}, {"tony", 2000}};
  const float friendSpeed[] = {2, 3, 4};
  for (int i = 0; i < 3; ++i)
    addThing(Kind::friendRider, friends[i].first, friends[i].second, kRiderLane, friendSpeed[i],
             friends[i].first);
  struct Row {
    const char* name;
    float lane, offset;
  };
  const Row rows[] = {{"tombino", 10, 0},        {"bucaStradale", 30, 300}, {"tombino", 50, 600},
                      {"bucaStradale", 70, 900}, {"tombino", 90, 1200},     {"bucaStradale", 20, 150},
                      {"bucaStradale", 60, 750}, {"bucaStradale", 50, 1350}};
  // Eight rows repeated five times give 40 obstacles between x 1500 and 8850, all ahead of the
  // ramp at 9950.
  for (const auto& r : rows)
    for (int k = 1; k <= 5; ++k) addThing(Kind::obstacle, r.name, 1500.0f * k + r.offset, r.lane, 0);
  // With negative speeds these come at 10, 11 and 12 units per frame. Counted to x 0 they need
  // about 1000, 1364 and 1667 frames, so they pass before the ramp, which needs 1990.
  addThing(Kind::crazy, "Crazy", 10000, 20, -5, "c1");
  addThing(Kind::crazy, "Crazy", 15000, 20, -6, "c2");
  addThing(Kind::crazy, "Crazy", 20000, 20, -7, "c3");
  addThing(Kind::ramp, "rampa", 9950, 50, 0);
  // Nine holes fill the lanes from 10 to 90 just behind the ramp. Once the ramp has set jumped_,
  // they no longer collide.
  for (int lane = 10; lane <= 90; lane += 10) addThing(Kind::obstacle, "bucaStradale", 10000, lane, 0);
  addThing(Kind::car, "car", 500, 100, 4, "c1");
  addThing(Kind::car, "car", 1200, 100, 4, "c2");
  addThing(Kind::car, "car", 2000, 100, 4, "c3");
  // The things were added to the street after the rider and would otherwise cover him.
  street_->toFront(rider_.get());

  // The button belongs to a group this object owns, so a strong pointer in its callback would keep
  // the game alive for ever.
  std::weak_ptr<RunGame> weak = weak_from_this();
  exit_ = room_.uiKit().exitPuzzleButton(group_.get(), [weak](const Json&) {
    if (auto s = weak.lock()) s->quit();
  });
  exit_->y -= 15;
}

void RunGame::addThing(Kind kind, const std::string& name, float x, float lane, float speed,
                       const std::string& seq) {
  auto& img = room_.imgLoader();
  const float y = room_.frame().centerY() + lane;
  Thing t{nullptr, speed, kind, name};
  if (kind == Kind::friendRider) {
    t.obj = img.newSmartSprite("zkteam.png", seq, street_.get(), x, y);
  } else if (kind == Kind::car || kind == Kind::crazy) {
    t.obj = img.newSmartSprite("car.png", seq, kind == Kind::car ? front_.get() : street_.get(), x, y);
    if (kind == Kind::crazy) t.obj->xScale = -1;
  } else {
    t.obj = img.createNewImage(kArt + name + ".png", x, y, street_.get());
    // Obstacles and the ramp stand on their lane: y is their lower edge, as the hit test expects.
    t.obj->anchorY = 1;
  }
  t.obj->vars["name"] = name;
  things_.push_back(std::move(t));
}

void RunGame::step() {
  if (stopped_ || !group_) return;
  if (room_.conversationBoard().isShowed) {
    // Stopped before the callback runs, so the next frame does not report the same conversation
    // again.
    stopped_ = true;
    if (auto f = onForceClosure) f();
    return;
  }
  const auto run = run_;
  steer();
  scroll();
  const float cx = room_.frame().centerX();
  // Walking backwards lets an erased thing drop out without shifting those still to be visited.
  for (std::size_t i = things_.size(); i-- > 0;) {
    auto& t = things_[i];
    t.obj->x -= kScroll;
    if (t.kind == Kind::friendRider && t.obj->x < cx + 50) {
      // The one standing higher on screen rides behind.
      street_->detach(t.obj.get());
      // The rider's index is read after the detach, which may have moved it. Inserting at that
      // index puts the friend under the rider, one further puts it over him; equal heights count
      // as in front.
      const auto at = street_->indexOf(rider_.get());
      street_->insert(static_cast<std::size_t>(t.obj->y < rider_->y ? at : at + 1), t.obj);
    }
    if (!jumped_ && t.kind != Kind::friendRider && hits(t)) {
      if (t.kind == Kind::ramp) {
        jump();
      } else {
        crash();
        return;
      }
    }
    // If the run changed during the hit, the list was cleared and t refers to nothing, so the loop
    // has to leave here.
    if (run != run_) return;
    t.obj->x += t.speed;
    if (t.obj->x < -100) {
      t.obj->removeSelf();
      things_.erase(things_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void RunGame::steer() {
  const auto* js = room_.joystick();
  if (!js) return;
  const float cy = room_.frame().centerY();
  const float y = rider_->y + static_cast<float>(js->yDir() * js->ySpeed());
  // A move past the edge is dropped, not clamped: at cy + 86 a step of 5 would give cy + 91, so
  // the rider stays at cy + 86.
  if (y > cy + kTop && y < cy + kBottom) rider_->y = y;
}

void RunGame::scroll() {
  bgA_->x -= kScroll;
  bgB_->x -= kScroll;
  // A panel is placed relative to the other one, which keeps any overshoot. With a width of 503, A
  // at -505 and B at -2, A goes to 501 and no gap opens.
  if (bgA_->x <= -bgWidth_) bgA_->x = bgB_->x + bgWidth_;
  if (bgB_->x <= -bgWidth_) bgB_->x = bgA_->x + bgWidth_;
}

// Tests the rider's position as a point against the thing's box. A hole 20 high in lane 30 is hit
// while the rider's y is strictly between cy + 15 and cy + 30.
bool RunGame::hits(const Thing& t) const {
  const auto& o = *t.obj;
  const float halfW = shownWidth(o) / 2, h = shownHeight(o);
  const float rx = rider_->x, ry = rider_->y;
  if (!(rx > o.x - halfW && rx < o.x + halfW && ry > o.y - h + 5 && ry < o.y)) return false;
  // A car in the far lane only hits a rider low enough to reach it.
  if (t.kind == Kind::car) return ry + shownHeight(*rider_) / 2 > o.y + h / 2 - 20;
  return true;
}

void RunGame::jump() {
  jumped_ = true;
  shadow_->alpha = 0.3f;
  // The two moves are relative, 20 up and 20 down from 700 ms on, so the jump works from any lane
  // and adds up to zero.
  auto up = tween(200);
  up.delta = true;
  up.set("y", -20);
  room_.tween(rider_, std::move(up));
  auto down = tween(200);
  down.delay = 700;
  down.delta = true;
  down.set("y", 20);
  std::weak_ptr<eng::DisplayObject> wShadow = shadow_;
  down.onComplete = [wShadow] {
    if (auto s = wShadow.lock()) s->alpha = 0;
  };
  room_.tween(rider_, std::move(down));
  room_.unlockAchievement(std::to_string(kRampAchievement));
  std::weak_ptr<RunGame> weak = weak_from_this();
  const auto run = run_;
  // The run goes on scrolling until this fires. A game removed or shown again in the meantime has
  // another run number and is not quit.
  room_.after(3000, [weak, run] {
    auto s = weak.lock();
    if (s && s->run_ == run) s->quit();
  });
}

void RunGame::crash() {
  for (auto& t : things_)
    if (t.kind == Kind::friendRider || t.kind == Kind::car || t.kind == Kind::crazy)
      if (auto* sp = t.obj->as<SmartSprite>()) sp->pause();
  // Freezes step while the rider spins away; the exit still works, since quit checks just the
  // group.
  stopped_ = true;
  room_.play(kSndCadutaBici);
  auto spin = tween(2000);
  spin.set("rotation", 7000).set("x", room_.frame().centerX() + 400);
  std::weak_ptr<RunGame> weak = weak_from_this();
  const auto run = run_;
  spin.onComplete = [weak, run] {
    auto s = weak.lock();
    if (s && s->run_ == run) s->restart();
  };
  room_.tween(rider_, std::move(spin));
}

// The closures set by the caller survive this, so they need not be set again.
void RunGame::restart() {
  auto* parent = parent_;
  remove();
  show(parent);
}

void RunGame::quit() {
  // An exit or timer that comes after the removal has nothing left to close.
  if (!group_) return;
  if (auto f = autoClosure) f();
}

}  // namespace vg::ep1
