// The street under the big window: an escort sailor leans out of it. The first time Redoz walks
// past, a short scene plays by itself; afterwards he talks. The town-map signpost stands here.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_finestrone {

constexpr const char* kSailor = "MarinaioEscort";

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  std::vector<ObjDef> r = bridgeBackdrop(cx, cy);
  const std::vector<ObjDef> street = {
      img(kCitta + "muroFinestrone.png").at(cx + 40, cy - 30).grp(3).id("muroFinestrone"),
      img(kCitta + "pianta.png").at(cx - 150, sy - 40).grp(3).id("pianta"),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "pali.png").at(cx, sy - 60).grp(3).id("pali"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(3).id("erba").color(h, h, h),
      invisibleItem(50).at(cx + 45, cy - 40).grp(3).id("marinaioEscortHS"),
      img(kCitta + "casse.png").at(cx + 250, sy - 30).grp(4).id("casse"),
      img(kCitta + "carretto.png").at(cx - 350, sy - 30).grp(4).id("carretto"),
      prop("mappaCitta").at(cx - 250, sy - 40).grp(4).id("mappaCitta").color(0.85f, 0.85f, 0.85f),
      prop("nebbia").at(cx, cy + 20).grp(4).id("nebbia4"),
      prop("nebbia").at(cx, cy + 60).grp(5).id("nebbia5").scale(2),
      midges(cx + 150, sy - 60, 1, 7, 6),
  };
  r.insert(r.end(), street.begin(), street.end());
  for (auto& lamp : streetLamps("lampioniBig", cx - 100, sy - 40, 7)) r.push_back(std::move(lamp));
  return r;
}

// His poses around the bent-over lines: from 10259 his stand is held in `culoOn`, 10261 puts it back.
void onLine(Room& room, int id) {
  auto& s = room.npc(kSailor);
  if (id == 10259) {
    s.playSeq("culoOn");
    s.poses["stay"] = "culoOn";  // stopping talking leaves him bent over
  } else if (id == 10260) {
    room.player().vaiDiFronteTotalmente();
  } else if (id == 10261) {
    s.playSeq("culoOff");   // it stops on its last frame
    s.poses.erase("stay");  // his own stand comes back when he next stops talking
  }
}

// Redoz steps up and turns his back to look up at the window.
void stepUp(Room& room, Hook then) {
  room.spostati([&room, then] {
    room.startCinematicAndPause();
    room.player().osservaDiSpalleRimani();
    then();
  });
}

OnView talkView(Room& room) {
  OnView v;
  v.action = [&room] {
    stepUp(room, [&room] {
      room.updateConversation(10353, 10355, [&room] {
        room.player().vaiDiFronteTotalmente([&room] { room.endCinematicAndResume(); });
      });
    });
  };
  v.wrongItems[kItemSacchettoMonete] = WrongItem{10359, 10360};
  v.wrongItems["any"] = WrongItem{10356, 10358};
  return v;
}

void firstPass(Room& room) {
  auto& e = room.ext("marinaioEscortHS");
  e.onPassingBy = nullptr;
  stepUp(room, [&room] {
    room.setFlag(kMarinaioEscortVisited, 1);
    room.updateConversation(10254, 10261, [&room] { room.endCinematicAndResume(); });
  });
}

}  // namespace via_finestrone

void fillViaFinestrone(RoomDecl& d, Room& room) {
  using namespace via_finestrone;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  room.party({kRedoz}, sy);
  d.charactersDef = std::vector<CharacterPlacement>{
      facingLeft(kSailor, room.personaggi().characterFile(kSailor).value_or(""), cx + 50, sy - 10)};
  d.cameraSettings = steadyCamera(800, 4, {0, 0.8f, 0.95f, 1, 1.1f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy);
  d.conversationCallback = [&room](int id, const std::string&) { onLine(room, id); };
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    setFillColor(figure(room, kSailor).get(), Json::array({0.75f, 0.75f, 0.75f}));
    room.creaHotspot(room.hotspot("marinaioEscortHS"), talkView(room));
    auto& e = room.ext("marinaioEscortHS");
    if (!room.hasFlag(kMarinaioEscortVisited)) {
      e.hideFeedBack = true;  // for this whole visit, also after the scene
      e.onPassingBy = [&room] { firstPass(room); };
    }
    e.onWrongItem = [&room](const std::string&) {
      room.spostati([&room] { room.player().osservaDiSpalle(); }, -50, true);
    };
  };
}

}  // namespace vg::ep1
