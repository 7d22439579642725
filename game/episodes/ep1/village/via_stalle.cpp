// The stables street: fish hang high on the stable wall; the net knocks one down and leaves a
// fish bone on the ground. A fountain, and the pirate woman.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/self_use.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/north.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace via_stalle {

// Builds the street's object list from back to front: the bridge backdrop, the street itself in
// groups 3 and 4, then lamps, midges and columns, with fog and a dark band last. The set-up code
// finds "pesciAppesi1", "pesciAppesi2", "lisca" and "abbeveratorio" by these ids, so renaming one
// here means renaming it there too. Both fish images share one spot, and the bone lies 50 to their
// right, near the ground.
std::vector<ObjDef> rows(float cx, float cy, float sy, float bottom) {
  using namespace vg::rows;
  const float h = 0.5f;
  std::vector<ObjDef> r = bridgeBackdrop(cx, cy);
  const std::vector<ObjDef> street = {
      img(kCitta + "pali.png").at(cx - 200, sy - 60).grp(3).id("pali1"),
      img(kCitta + "pali.png").at(cx + 300, sy - 60).grp(3).id("pali2"),
      img(kCitta + "muroStalla.png").at(cx + 150, cy - 30).grp(3).id("muroStalla"),
      img(kCitta + "pianta.png").at(cx - 120, sy - 40).grp(3).id("pianta"),
      prop("pavimento").at(cx, sy).grp(3).id("pavimento").extra("fileName", kCitta + "pavimentoScale1.png"),
      img(kCitta + "erba.png").at(cx, sy - 19).grp(3).id("erba").color(h, h, h),
      img(kCitta + "pesciAppesi.png").at(cx + 200, sy - 115).grp(4).id("pesciAppesi1"),
      img(kCitta + "pesciAppesi2.png").at(cx + 200, sy - 115).grp(4).id("pesciAppesi2"),
      img(kItems + "lisca.png").at(cx + 250, sy - 13).grp(4).id("lisca"),
      img(kCitta + "fontanella.png").at(cx - 260, sy - 30).grp(4).id("abbeveratorio"),
      invisibleItem(50).at(cx - 40, sy - 10).grp(4).id("PiratessaHS"),
  };
  r.insert(r.end(), street.begin(), street.end());
  for (auto& lamp : streetLamps("lampioni", cx, sy - 80, 4)) r.push_back(std::move(lamp));
  // The three swarms stand at cx - 250, cx and cx + 250, and each gets its own index, 0 to 2.
  for (int i = 0; i < 3; ++i) r.push_back(midges(cx - 250 + 250 * i, sy - 60, i, 4, 3));
  r.push_back(img(kCitta + "colonne.png").at(cx, cy).grp(5).id("colonne"));
  r.push_back(prop("nebbia").at(cx, cy + 20).grp(5).id("nebbia5"));
  r.push_back(prop("nebbia").at(cx, cy + 60).grp(5).id("nebbia5b").scale(2));
  r.push_back(rect(1200, 60).at(cx, bottom - 30).grp(8).id("fascia").fill("gradient").color(0, 0, 0));
  return r;
}

// A fish with no stored status counts as 0, still hanging, so a first visit needs no special case.
// Above 0 it has been knocked down.
int fishState(Room& room) { return room.ext("pesciAppesi1").status.value_or(0); }

// Runs as a chain: each step gets a hook and the next one waits until it is called. Control comes
// back in the last step, after the bone is given, so a new step that never calls its hook would
// leave the player paused.
void takeBone(Room& room) {
  room.startCinematicAndPause();
  room.sequence()
      .step([&room](Hook next) { room.player().osservaDiSpalle(next); })
      .say(10143)
      .step([&room](Hook next) { room.player().doThenStay("raccogliDiSpalle", next); })
      .then([&room] {
        room.give(room.hotspot("lisca"));
        room.endCinematicAndResume();
      });
}

// The whole fish while it hangs; the bare wall and the bone on the ground once the net hit it.
void preparaPesce(Room& room) {
  // Can run more than once in a visit, from setUpFish and through the method registered on the
  // fish. It therefore writes both images and the bone afresh from the status each time.
  const int st = fishState(room);
  room.hotspot("pesciAppesi1")->isVisible = st == 0;
  room.hotspot("pesciAppesi2")->isVisible = st > 0;
  const auto& bone = room.hotspot("lisca");
  auto& e = room.ext("lisca");
  // The bone stays away in two cases: the fish still hangs, or the inventory will not have the
  // bone created. Its view is cleared along with its alpha, so an unseen bone cannot be acted on.
  if (st == 0 || !room.inventory().canCreatePickableItem(*bone)) {
    bone->alpha = 0;
    e.onView.reset();
    return;
  }
  bone->alpha = 1;
  OnView v;
  v.action = [&room] { takeBone(room); };
  e.onView = v;
}

void netOnFish(Room& room, const std::string& key) {
  if (key != kItemRetino) {
    room.updateConversation(103413);
    return;
  }
  room.decl.skipErrorCount = true;
  const auto& fish = room.hotspot("pesciAppesi1");
  fish->vars["preso"] = 1;
  room.ext("pesciAppesi1").setDoneForever();
  specialItems(room, kItemRetino);
  room.player().lookIt(*room.hotspot("lisca"));
}

void setUpFish(Room& room) {
  OnView v;
  v.margin = 25;
  v.descr = 10139;
  const auto& fish = room.hotspot("pesciAppesi1");
  room.creaHotspot(fish, v);
  if (fishState(room) == 0) {
    fish->methods["preparaPesce"] = [&room](eng::MethodCall&) -> Json {
      preparaPesce(room);
      return nullptr;
    };
    auto& e = room.ext("pesciAppesi1");
    // The net is not declared as the fish's itemToUse, so it arrives here as a wrong item too, and
    // netOnFish tells it apart by its key.
    e.onWrongItemNoDescr = true;
    e.onWrongItem = [&room](const std::string& key) { netOnFish(room, key); };
  }
  // Needed on both paths: on a return visit this is what shows the bare wall and, if it can still
  // be taken, the bone.
  preparaPesce(room);
}

}  // namespace via_stalle

// Characters, camera and objects are declared at once. What looks up hotspots waits in
// onSceneReady, when they exist. The hooks hold the room by reference, so it has to outlive them.
void fillViaStalle(RoomDecl& d, Room& room) {
  using namespace via_stalle;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 70;
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{facingLeft("Piratessa", "chrPiratessa.png", cx - 40, sy + 5)};
  d.cameraSettings = steadyCamera(800, 4, {0, 0.8f, 0.95f, 1, 1.1f, 1.2f, 1.3f, 1.8f, 0});
  d.objs = rows(cx, cy, sy, m.bottom());
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    setUpFish(room);
    setUpPiratessa(room, {.pose = 2,
                          .grey = true,
                          .stepX = -80,
                          .talkFrom = 100453,
                          .talkTo = 100459,
                          .wrongFrom = 100460,
                          .wrongTo = 100463});
    room.creaHotspot(room.hotspot("abbeveratorio"), fountainView(room));
  };
  d.onAfterCharacterEntrance = [&room] {
    if (!room.firstTime) return;
    room.startCinematicAndPause();
    room.updateConversation(10253, std::nullopt, [&room] { room.endCinematicAndResume(); });
  };
}

}  // namespace vg::ep1
