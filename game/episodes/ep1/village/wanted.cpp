// The wanted poster close up: the cuttlefish hand inks a new face over Redoz's, ten strokes.
#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/props/puzzle_pieces.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace wanted {

// Strokes are counted whole: ten of them complete the face, however opacity is stored.
constexpr int kStrokesForFace = 10;
constexpr int kDragStep = 5, kDragStroke = 300;

struct State {
  int dragCounter = 0;
  int strokes = 0;
  bool done = false;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

void finish(Room& room) {
  const auto& hand = room.hotspot("mano");
  setObjFlag(*hand, "paused", true);
  eng::TweenParams p;
  p.set("y", room.frame().centerY() + 200);
  room.tween(hand, std::move(p));
  room.setFlag(kPosterFatto, 1);
  room.exit(Edge::Right).to(kSceneViaWanted);
  room.updateConversation(10086, std::nullopt, [&room] { room.fadeOutToNext(3000); });
}

// One ink mark where the event ended, turned along its movement. Once the face is done nothing
// more is laid, a release under way as the hand freezes included.
void stroke(Room& room, const Json& ev) {
  auto& s = room.state<State>();
  if (s.done) return;
  const auto& hand = room.hotspot("mano");
  if (auto* m = manoSeppia(hand)) m->moved();
  const double x = ev.value("x", 0.0), y = ev.value("y", 0.0);
  const Point from{ev.value("xStart", x), ev.value("yStart", y)};
  auto layer = room.getGrp(1);
  auto ink =
      room.imgLoader().createNewImage(kCitta + "wantedInk1.png", static_cast<float>(x - getAbsoluteX(*layer)),
                                      static_cast<float>(y - getAbsoluteY(*layer)), layer.get());
  ink->alpha = 0.2f;
  ink->rotation = 90 + static_cast<float>(calculateAngleDifference(from, Point{x, y}));
  ++s.strokes;
  room.hotspot("faccia")->alpha = std::min(1.f, static_cast<float>(s.strokes) / kStrokesForFace);
  room.play(kSndInchiostro);
  if (s.strokes >= kStrokesForFace) {
    s.done = true;
    finish(room);
  }
}

void dragging(Room& room, const Json& ev) {
  auto& s = room.state<State>();
  s.dragCounter += kDragStep;
  if (s.dragCounter > kDragStroke) {
    stroke(room, ev);
    s.dragCounter = 0;
  }
}

// The stick, the keys and drags away from the hand move it too, and feed the drag counter in
// frames where it moved, with a random start so the marks point every way.
void joystickStep(Room& room) {
  auto& s = room.state<State>();
  auto* joy = room.joystick();
  if (s.done || !joy) return;
  const auto& hand = room.hotspot("mano");
  bool moved = false;
  const float dy = static_cast<float>(joy->yDir() * joy->ySpeed() * 2);
  if (dy != 0 && hand->y + dy > s.minY && hand->y + dy < s.maxY) {
    hand->y += dy;
    moved = true;
  }
  const float dx = static_cast<float>(joy->xDir() * joy->xSpeed() * 2);
  if (dx != 0 && hand->x + dx > s.minX && hand->x + dx < s.maxX) {
    hand->x += dx;
    moved = true;
  }
  if (!moved) return;
  dragging(room, Json{{"x", getAbsoluteX(*hand)},
                      {"y", getAbsoluteY(*hand)},
                      {"xStart", 10 * room.random().range(1, 30)},
                      {"yStart", 10 * room.random().range(1, 30)}});
}

Json eventOf(const eng::MethodCall& c) { return c.args.is_array() && !c.args.empty() ? c.args[0] : Json(); }

}  // namespace wanted

void fillWanted(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace wanted;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.squadY = cy + 70;  // nobody walks here
  d.cameraSettings = steadyCamera(420, 1, {1, 1, 0});
  d.objs = {
      img(kCitta + "legno.png").at(cx, cy).grp(1).id("legno"),
      img(kCitta + "wanted.png").at(cx, cy).grp(1).id("wanted"),
      img(kCitta + "wanted2.png").at(cx, cy).grp(1).id("faccia").alpha(0),
      prop("manoSeppia").at(cx, cy + 20).grp(2).id("mano"),
      img("lib/img/oggetti/buio.png").at(cx, cy).grp(3).id("buio").alpha(0.75f).xScale(1.2f),
  };
  d.onSceneReady = [&room, cx, cy] {
    room.keepCinematic();
    auto& s = room.state<State>();
    s.minX = cx - 100;
    s.maxX = cx + 100;
    s.minY = cy + 20;
    s.maxY = cy + 90;
    const auto& hand = room.hotspot("mano");
    room.uiKit().createDragger(hand, hand, s.minX, s.maxX, s.minY, s.maxY);
    hand->methods["onDragging"] = [&room](eng::MethodCall& c) -> Json {
      dragging(room, eventOf(c));
      return nullptr;
    };
    hand->methods["onDropped"] = [&room](eng::MethodCall& c) -> Json {
      stroke(room, eventOf(c));
      return nullptr;
    };
    room.onFrameT.push_back([&room] { joystickStep(room); });
  };
}

}  // namespace vg::ep1
