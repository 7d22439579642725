// The drunk's pocket: a close-up where the player pans twelve things under a fixed hand; a thing
// held there lights up and Redoz names it; the purse ends the search and goes back to the yard.
#include <array>
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace ubriaco_tasca {

// Brightness in thousandths: +5 a frame under the hand, -20 off it, so a thing held there lights
// up in 200 frames, speaks on the 201st, and fades back in 50.
constexpr int kFull = 1000, kGain = 5, kLoss = 20;
constexpr float kReach = 40;

struct Thing {
  const char* img;
  int layer;
  float dx, dy;
  int line;
};
constexpr std::array<Thing, 12> kThings = {{
    {"tascaO2.png", 2, -180, -20, 10304},
    {"tascaO3.png", 3, -150, 120, 10305},
    {"tascaO4.png", 2, -10, -10, 10306},
    {"tascaO5.png", 3, -150, -60, 10307},
    {"tascaO6.png", 4, 100, -80, 10308},
    {"tascaO7.png", 2, 190, 50, 10309},  // the purse
    {"tascaO11.png", 2, 190, -50, 10313},
    {"tascaO12.png", 4, 80, 70, 10314},
    {"tascaO13.png", 3, 200, 50, 10315},
    {"tascaO14.png", 3, -350, 130, 10316},
    {"tascaO9.png", 2, 300, -50, 10311},
    {"tascaO10.png", 2, -350, 50, 10312},
}};
constexpr std::size_t kPurse = 5;

struct State {
  bool searching = false;
  bool found = false;
};

std::string thingId(std::size_t i) { return "o" + std::to_string(i + 1); }

std::vector<ObjDef> rows(float cx, float cy) {
  using namespace vg::rows;
  std::vector<ObjDef> r = {img(kCitta + "tascaBg1.png").at(cx, cy).grp(1).id("tascaBg").scale(1.5f),
                           invisibleItem(2).at(cx, cy).grp(2).id("sacchettoMonete")};
  // Layer by layer, so the layers stack in their index order.
  for (int layer = 2; layer <= 4; ++layer)
    for (std::size_t i = 0; i < kThings.size(); ++i) {
      const auto& t = kThings[i];
      if (t.layer != layer) continue;
      auto row = img(kCitta + t.img).at(cx + t.dx, cy + t.dy).grp(layer).id(thingId(i)).attr("txt", t.line);
      if (i == kPurse) row.attr("isGoal", true);
      r.push_back(row);
    }
  r.push_back(img(kCitta + "tascaMano.png").at(cx, cy).grp(5).id("mirino"));
  return r;
}

void found(Room& room) {
  auto& s = room.state<State>();
  s.searching = false;
  s.found = true;
  room.setFlag(kTascaUbriacoDone, 1);
  room.exit(Edge::Right).to(kSceneLocandaRetro);
  room.give(room.hotspot("sacchettoMonete"));
}

void searchStep(Room& room) {
  auto& s = room.state<State>();
  // The view holds still while a line shows, and for good once the purse is found.
  if (auto* j = room.joystick()) {
    const bool hold = s.found || room.conversationBoard().isShowed;
    if (hold && !j->isPaused()) j->pause();
    if (!hold && j->isPaused()) j->resume();
  }
  if (!s.searching) return;
  const auto& hand = room.hotspot("mirino");
  const double hx = getAbsoluteX(*hand), hy = getAbsoluteY(*hand);
  for (std::size_t i = 0; i < kThings.size() && s.searching; ++i) {
    auto thing = room.obj(thingId(i));
    if (!thing) continue;
    auto& v = thing->vars;
    int b = v.contains("colorDin") && v["colorDin"].is_number_integer() ? v["colorDin"].get<int>() : 0;
    b = std::clamp(b, 0, kFull);
    if (b == kFull && !room.conversationBoard().isShowed && v.contains("txt")) {
      const int line = v["txt"].get<int>();
      v.erase("txt");
      if (v.value("isGoal", false)) {
        found(room);
        room.updateConversation(line, std::nullopt, [&room] { room.fadeOutToNext(); });
      } else {
        room.updateConversation(line);
      }
    }
    const bool under =
        std::abs(getAbsoluteX(*thing) - hx) < kReach && std::abs(getAbsoluteY(*thing) - hy) < kReach;
    if (!s.found) b = std::clamp(b + (under ? kGain : -kLoss), 0, kFull);
    v["colorDin"] = b;
    tintGrey(thing, b / float(kFull));
  }
}

}  // namespace ubriaco_tasca

void fillUbriacoTasca(RoomDecl& d, Room& room) {
  using namespace ubriaco_tasca;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.squadY = cy + 70;
  CameraSettings cs;
  cs.parallaxW = 1200;
  cs.parallaxH = 70;
  cs.charactersGrp = 2;
  cs.noTremolio = true;
  cs.layersSpeed = {0.5f, 1, 2, 3, 0};
  d.cameraSettings = cs;
  d.objs = rows(cx, cy);
  d.onSceneReady = [&room] {
    room.updateConversation(10302, std::nullopt, [&room] { room.state<State>().searching = true; });
    room.keepCinematic();
    for (std::size_t i = 0; i < kThings.size(); ++i) tintGrey(room.hotspot(thingId(i)), 0);
    room.onFrameT.push_back([&room] { searchStep(room); });
  };
}

}  // namespace vg::ep1
