// The swamp landing: the boat to the maze once a treasure map is won, the duck fished out with
// the net, the fruit, and the cult figure that shows once around midnight.
#include "engine/core/clock.hpp"
#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/net_closeup.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/episodes/ep1/self_use.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace palude2 {

// Builds the swamp landing, where flags and the clock, read at set-up, decide what the room
// offers. The boat either rows off to the maze or gets a refusal line, the duck stays only while
// it can still be picked up, and the midnight figure appears only inside its time window.
// onSceneReady arms all this; the midnight result waits in the room's state until
// onAfterCharacterEntrance, which plays the scene and then leaves for the swamp.
constexpr int kLandingCloseUp = 15;
constexpr int kLandingNoBoat = 102531;
// The duck says the floating bottle's two lines: the texts come with the assets, so the ids stay.
constexpr int kDuckDescr = 102424, kDuckWrong = 102425;
constexpr int kDuckNettedFrom = 10382, kDuckNettedTo = 10386;
constexpr int kFruitDescr = 103412, kFruitWrong = 103413;
constexpr int kMidnightFrom = 10465, kMidnightTo = 10467;
constexpr double kMidnightWaitMs = 10000;

// Carries armMidnight's answer from onSceneReady to onAfterCharacterEntrance. It can't be worked
// out again there, because arming sets kMostriBosco and a second call would return false.
struct LandingState {
  bool midnight = false;
};

// From 23:51:00 to 00:09:59 local time.
bool atMidnight(const eng::LocalTime& t) {
  // The window crosses midnight, so each hour needs its own test: 23:50 fails, 23:51 and 00:09
  // pass, 00:10 fails.
  return (t.hour == 0 && t.minute < 10) || (t.hour == 23 && t.minute > 50);
}

void makeBoat(Room& room) {
  OnView boat;
  boat.margin = 50;
  // Without the map the boat has a text and no action; with it, an action and no text.
  if (room.flag(kMappaPresa) <= 0) {
    boat.descr = kLandingNoBoat;
  } else {
    boat.action = [&room] {
      room.startCinematicAndPause();
      // The destination is set just before the fade, since fadeOutToNext is not told a room. The
      // cinematic is left on because the room is being left.
      room.exit(Edge::Right).to(kScenePalude3);
      room.fadeOutToNext(1000);
    };
  }
  room.ext("scialuppa").onView = boat;
  // Who comes back by boat stands at the boat.
  if (room.flag(kGrottaVisited) > 0) {
    // Both doors lie at the same point on the boat. Once the cave has been visited the first one
    // stands for the cave and the second takes over the maze, so either way back has its door.
    // Before that, the first serves the maze alone.
    room.exit("scialuppaPorta").to(kSceneGrotta).closed();
    room.exit("scialuppaPorta2").to(kScenePalude3).closed();
  } else {
    room.exit("scialuppaPorta").to(kScenePalude3).closed();
  }
}

// Needs the newspaper flag set, kMostriBosco still clear and the clock inside the window. Returns
// whether the scene is to play.
bool armMidnight(Room& room) {
  if (room.flag(kMostriBosco) > 0 || room.flag(kGiornaleVisto) <= 0) return false;
  if (!atMidnight(room.localTime())) return false;
  // Spent at arming, not at the end of the scene, so leaving early doesn't bring the figure back.
  room.setFlag(kMostriBosco, 1);
  room.hotspot("setta")->alpha = 1;
  room.soundMng().playMusic("dd");
  return true;
}

// The second half, once the walk-in is over: a long stare, the lines, then back to the swamp.
void midnight(Room& room) {
  room.unlockAchievement("405");
  room.startCinematicAndPause();
  room.sequence()
      .wait(kMidnightWaitMs)
      .then([&room] { room.exit(Edge::Right).to(kScenePalude).closed(); })
      .say(kMidnightFrom, kMidnightTo)
      .then([&room] { room.fadeOutToNext(); });
}

// Unlike a timed wait, the rest hangs on the close-up's callback, so the duck is added and the
// lines are said when the close-up reports its end.
void netDuck(Room& room) {
  room.startCinematicAndPause();
  // Called before the close-up because the callback then takes addToInventory from the duck's
  // record; if that is empty, the adding is skipped and the lines still follow.
  room.inventory().createPickableItem(room.hotspot("papera"));
  playNetCloseUp(room, kLandingCloseUp, [&room] {
    if (auto add = room.ext("papera").addToInventory) add(false);
    room.sequence().say(kDuckNettedFrom, kDuckNettedTo).then([&room] { room.endCinematicAndResume(); });
  });
}

void makeDuck(Room& room) {
  const auto& duck = room.hotspot("papera");
  if (!room.inventory().canCreatePickableItem(*duck)) {
    // The row is visible by default, so a duck that can't be picked up has to be hidden, and it
    // gets no hotspot.
    duck->alpha = 0;
    return;
  }
  OnView v;
  v.descr = kDuckDescr;
  v.itemToUse = kItemRetino;
  v.noGesto = true;
  v.keepItem = true;
  v.wrongItems["any"] = WrongItem{kDuckWrong, std::nullopt};
  v.onItemUsed = [&room](const std::string&) { netDuck(room); };
  room.creaHotspot(duck, v);
}

void makeFruit(Room& room) {
  OnView v;
  v.descr = kFruitDescr;
  room.creaHotspot(room.hotspot("frutti"), v);
  auto& e = room.ext("frutti");
  e.onWrongItemNoDescr = true;
  // The net is passed on to specialItems; any other item gets the fruit's refusal line.
  e.onWrongItem = [&room](const std::string& key) {
    if (key == kItemRetino)
      specialItems(room, key);
    else
      room.updateConversation(kFruitWrong);
  };
}

}  // namespace palude2

void fillPalude2(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace palude2;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string dir = kSpiaggia;
  room.party({kRedoz}, cy + 80);
  d.canzone = "bosco";
  d.songVolume = 0.1;
  d.cameraSettings =
      steadyCamera(500, 7, {0, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 2, 3, 0});
  // Read after room.party; squadY must hold a value here, since the boat, the duck and the
  // invisible items are all placed from it.
  const float water = *d.squadY;
  // The shared bank leaves out its boat because this room adds its own, with the id that makeBoat
  // looks up.
  d.objs = swampBankRows(cx, cy, SwampBank{.cave = false, .bushes = {-200.0f}, .boat = false});
  const std::vector<ObjDef> own = {
      invisibleItem(50).at(cx + 200, water).grp(7).id("massi"),
      img(dir + "palma.png")
          .at(cx + 120, cy - 10)
          .grp(8)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000),
      swampBoat(cx - 50, water + 10, 8).id("scialuppa"),
      invisibleItem(5).at(cx - 50, water).grp(8).id("scialuppaPorta"),
      invisibleItem(5).at(cx - 50, water).grp(8).id("scialuppaPorta2"),
      img("lib/img/oggetti/inventario/ep1/paperaSmall.png")
          .at(cx - 200, water + 4)
          .grp(9)
          .rotation(-4)
          .transition(swampBob(3000, 2, 10))
          .id("papera"),
      img(dir + "frutti.png")
          .at(cx + 150, cy - 70)
          .grp(9)
          .animation("swirl")
          .intensity(0.004f)
          .extra("speed", 5000)
          .id("frutti"),
      sprite("ombrizio.png", "stay").at(cx, water - 10).grp(5).alpha(0).id("setta"),
  };
  d.objs.insert(d.objs.end(), own.begin(), own.end());
  for (auto& row : netCloseUpRows(cx, cy, kLandingCloseUp, dir + "retinonePapera.png"))
    d.objs.push_back(std::move(row));

  d.onSceneReady = [&room] {
    room.looppa("palude", 0.5f);
    room.exit(Edge::Left).open();
    // Cleared, not opened: the way on is the boat. makeBoat's action and midnight give this edge
    // its destination only when they leave.
    room.exit(Edge::Right).clear();
    room.makeItLimit(room.hotspot("massi"), false, true);
    makeBoat(room);
    room.state<LandingState>().midnight = armMidnight(room);
    room.getGrp(kLandingCloseUp)->isVisible = false;
    makeDuck(room);
    makeFruit(room);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.state<LandingState>().midnight) midnight(room);
  };
}

}  // namespace vg::ep1
