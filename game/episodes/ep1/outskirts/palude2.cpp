// The swamp landing: the boat to the maze once a treasure map is won, the duck fished out with
// the net, the fruit, and the cult figure that shows once around midnight.
#include "engine/core/clock.hpp"
#include "game/episodes/ep1/outskirts/net_closeup.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/outskirts/swamp_scenery.hpp"
#include "game/foundation/episode_table.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/game.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

constexpr int kLandingCloseUp = 15;
constexpr int kLandingMaze = 5, kLandingCaveMouth = 6;
constexpr int kLandingNoBoat = 102531;
// The duck says the floating bottle's two lines: the texts come with the assets, so the ids stay.
constexpr int kDuckDescr = 102424, kDuckWrong = 102425;
constexpr int kDuckNettedFrom = 10382, kDuckNettedTo = 10386;
constexpr int kFruitDescr = 103412, kFruitWrong = 103413;
constexpr int kMidnightFrom = 10465, kMidnightTo = 10467;
constexpr double kMidnightWaitMs = 10000;

struct LandingState {
  bool midnight = false;
};

// From 23:51:00 to 00:09:59 local time.
bool landingAtMidnight(const eng::LocalTime& t) {
  return (t.hour == 0 && t.minute < 10) || (t.hour == 23 && t.minute > 50);
}

void landingBoat(Room& room) {
  auto& helper = room.baseSceneHelper();
  auto& gp = room.gameProgress();
  OnView boat;
  boat.margin = 50;
  if (gp.intVar("mappaPresa", 0) <= 0) {
    boat.descr = kLandingNoBoat;
  } else {
    boat.action = [&room] {
      room.startCinematicAndPause();
      room.baseSceneHelper().setChangeSceneToIdx(room.obj("limitR"), kLandingMaze, false);
      room.fadeOutToNext(1000);
    };
  }
  if (auto b = room.obj("scialuppa")) ensureObjExt(*b).onView = boat;
  // Who comes back by boat stands at the boat.
  if (gp.intVar("grottaVisited", 0) > 0) {
    helper.setChangeSceneToIdx(room.obj("scialuppaPorta"), kLandingCaveMouth, true);
    helper.setChangeSceneToIdx(room.obj("scialuppaPorta2"), kLandingMaze, true);
  } else {
    helper.setChangeSceneToIdx(room.obj("scialuppaPorta"), kLandingMaze, true);
  }
}

bool landingArmMidnight(Room& room) {
  auto& gp = room.gameProgress();
  if (gp.intVar("mostriBosco", 0) > 0 || gp.intVar("giornaleVisto", 0) <= 0) return false;
  if (!landingAtMidnight(room.game.engine.wall.local())) return false;
  gp.setVar("mostriBosco", 1);
  if (auto s = room.obj("setta")) s->alpha = 1;
  room.soundMng().playMusic("dd");
  return true;
}

// The second half, once the walk-in is over: a long stare, the lines, then back to the swamp.
void landingMidnight(Room& room) {
  room.unlockAchievement("405");
  room.startCinematicAndPause();
  room.sequence()
      .wait(kMidnightWaitMs)
      .then([&room] {
        if (auto idx = room.navigator().getIdx("citta.palude"))
          room.baseSceneHelper().setChangeSceneToIdx(room.obj("limitR"), *idx, true);
      })
      .step([&room](Hook next) { room.updateConversation(kMidnightFrom, kMidnightTo, next); })
      .then([&room] { room.fadeOutToNext(); });
}

void landingNetDuck(Room& room) {
  room.startCinematicAndPause();
  auto duck = room.obj("papera");
  room.inventory().createPickableItem(duck);
  playNetCloseUp(room, kLandingCloseUp, [&room] {
    if (auto* e = objExt(room.obj("papera")); e && e->addToInventory) e->addToInventory(false);
    room.sequence()
        .step([&room](Hook next) { room.updateConversation(kDuckNettedFrom, kDuckNettedTo, next); })
        .then([&room] { room.endCinematicAndResume(); });
  });
}

void landingDuck(Room& room) {
  auto duck = room.obj("papera");
  if (!duck) return;
  if (!room.inventory().canCreatePickableItem(*duck)) {
    duck->alpha = 0;
    return;
  }
  OnView v;
  v.descr = kDuckDescr;
  v.itemToUse = "retino";
  v.noGesto = true;
  v.keepItem = true;
  v.wrongItems["any"] = WrongItem{kDuckWrong, std::nullopt};
  v.onItemUsed = [&room](const std::string&) { landingNetDuck(room); };
  room.creaHotspot(duck, v);
}

void landingFruit(Room& room) {
  auto fruit = room.obj("frutti");
  if (!fruit) return;
  OnView v;
  v.descr = kFruitDescr;
  room.creaHotspot(fruit, v);
  auto& e = ensureObjExt(*fruit);
  e.onWrongItemNoDescr = true;
  e.onWrongItem = [&room](const std::string& key) {
    const auto& table = room.navigator().scenes;
    if (key == "retino" && table && table->specialItems)
      table->specialItems(room, key);
    else
      room.updateConversation(kFruitWrong);
  };
}

}  // namespace

void fillPalude2(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  const std::string dir = kSpiaggia;
  d.squad = std::vector<std::string>{kRedoz};
  d.squadY = cy + 80;
  d.canzone = "bosco";
  d.songVolume = 0.1;
  d.cameraSettings =
      steadyCamera(500, 7, {0, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 2, 3, 0});
  d.entrance = Entrance::WalkIn;
  const float water = *d.squadY;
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
    auto& helper = room.baseSceneHelper();
    helper.openExit(room.obj("limitL"));
    helper.clearChangeSceneToIdx(room.obj("limitR"));
    room.makeItLimit(room.obj("massi"), false, true);
    landingBoat(room);
    room.state<LandingState>().midnight = landingArmMidnight(room);
    room.getGrp(kLandingCloseUp)->isVisible = false;
    landingDuck(room);
    landingFruit(room);
  };
  d.onAfterCharacterEntrance = [&room] {
    if (room.state<LandingState>().midnight) landingMidnight(room);
  };
}

}  // namespace vg::ep1
