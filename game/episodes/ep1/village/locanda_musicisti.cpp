// The musicians' room of the inn: the card players, who deal Redoz in once he brings them a
// videogame, and a lady who stands here only a little before and after eight in the evening.
#include <utility>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_musicisti {

// Builds the room and runs two encounters in it, the card table and the lady. The fill function
// declares characters, camera and objects, then hangs the views once the scene is ready. A look at
// the table picks a stage from the scene status: below 2 a first menu, at 2 the demand for the
// videogame, above 2 the menu that leads to the cards. Stages chain through callbacks, and a
// branch that stays in the room closes the cinematic through frontAndEnd. The players' sprite is
// fed apart by two timers sharing the Players state.
constexpr const char* kPlayers = "Marinaio1";
constexpr const char* kLady = "Zefa";
constexpr const char* kCourtesan = "Cortigiana";
constexpr int kLadyLayer = 4;
// Once kMappaPresa reaches this number, the table answers with a single line and the stages are no
// longer reached.
constexpr int kMapsToClose = 3;
constexpr int kAchievement = 406;

// The card players' gesture runs to its end: a stay or talk asked for meanwhile waits for it.
struct Players {
  // One slot and not a queue: a later request replaces one that the 100 ms timer has not taken
  // yet. Empty means nothing is waiting.
  std::string nextSeq;
  // True from the start of the gesture to its end callback. While it is set, the 100 ms timer
  // leaves nextSeq where it is.
  bool isMerding = false;
};

// Positions hang on the frame's centre and on sy, which the fill function sets to cy + 80. The ids
// are looked up again later, so a rename here must be followed there. "carteHs" and "dopoCarteHs"
// share one spot: the first carries the table's view, the second the way back from the card game.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo"),
      img(kCitta + "locandaMuro.png").at(cx, cy).grp(1).id("muro"),
      prop("nebbia").at(cx, cy).grp(2).id("nebbia1"),
      img(kCitta + "locandaAngolo.png").at(cx - 400, cy).grp(2).id("angolo1"),
      img(kCitta + "locandaAngolo.png").at(cx, cy).grp(2).id("angolo2"),
      img(kCitta + "locandaAngolo.png").at(cx + 400, cy).grp(2).id("angolo3"),
      img(kCitta + "ombra.png").at(cx, cy).grp(2).id("ombra").animation("paleInOut"),
      img(kCitta + "travi.png").at(cx, cy - 80).grp(3).id("travi"),
      sprite("chrMusicisti.png", "stay").at(cx + 120, sy - 5).grp(3).id("musicisti"),
      sprite("chrJack.png", "stay").at(cx + 230, sy - 5).grp(3).id("jack"),
      warmLight(cx + 60, cy - 20, 3, "luce3"),
      prop("nebbia").at(cx, cy + 40).grp(3).id("nebbia3"),
      img(kCitta + "nebbiaNera.png").at(cx, cy + 60).grp(3).id("nebbiaNera").alpha(0.5f),
      invisibleItem(80).at(cx - 80, sy - 40).grp(3).id("zefaHs"),
      invisibleItem(40).at(cx - 200, sy - 40).grp(3).id("carteHs"),
      invisibleItem(40).at(cx - 200, sy - 40).grp(3).id("dopoCarteHs"),
      sprite("chrBallerini.png", "stay").at(cx + 40, sy).grp(4).id("ballerini"),
      img(kCitta + "lampadario.png").at(cx, cy - 90).grp(6).id("lampadario"),
      warmLight(cx - 60, cy - 80, 6, "luce6a"),
      warmLight(cx - 20, cy - 80, 6, "luce6b"),
      warmLight(cx + 20, cy - 80, 6, "luce6c"),
      warmLight(cx + 60, cy - 80, 6, "luce6d"),
      img(kCitta + "tavolo.png").at(cx - 250, sy + 40).grp(8).id("tavolo1"),
      img(kCitta + "tavolo.png").at(cx + 250, sy + 40).grp(8).id("tavolo2"),
      effect("candela").at(cx - 250, sy + 10).grp(8).id("candela1"),
      effect("candela").at(cx + 250, sy + 10).grp(8).id("candela2"),
      warmLight(cx, cy + 40, 9, "luce9"),
  };
}

// Control comes back in the callback, so it waits until Redoz has finished turning round.
void frontAndEnd(Room& room) {
  room.player().vaiDiFronteTotalmente([&room] { room.endCinematicAndResume(); });
}

// The "stay" and "talk" acts do not touch the sprite; they leave a request, and the fast timer
// plays it. That keeps the slow timer's gesture from being cut short.
void players(Room& room) {
  auto& c = room.npc(kPlayers);
  auto sprite = c.sprite();
  // The timers hold the sprite weakly, so they do not keep it alive; once it is gone, lock() gives
  // null and a tick does nothing.
  std::weak_ptr<SmartSprite> w = sprite;
  c.acts["stay"] = [&room] { room.state<Players>().nextSeq = "stay"; };
  c.acts["talk"] = [&room] { room.state<Players>().nextSeq = "talk"; };
  room.every(100, [&room, w] {
    auto& p = room.state<Players>();
    auto s = w.lock();
    if (!s || p.isMerding || p.nextSeq.empty()) return;
    // The slot is emptied as it is read, or the same sequence would start afresh every 100 ms.
    const std::string seq = std::exchange(p.nextSeq, {});
    s->runSequenceMethod(seq, {});
  });
  room.every(10000, [&room, w] {
    auto s = w.lock();
    // No gesture breaks into a talk that is already playing; the next chance comes 10 seconds
    // later.
    if (!s || s->currSeq() == "talk") return;
    room.state<Players>().isMerding = true;
    s->runSequenceMethod("merda", [&room] {
      auto& p = room.state<Players>();
      // A talk asked for during the gesture is not overwritten.
      if (p.nextSeq.empty()) p.nextSeq = "stay";
      p.isMerding = false;
    });
  });
}

// Declared ahead because stage3 and offer call each other.
void offer(Room& room);

void stage3(Room& room) {
  Json rows = Json::array({{{"labelId", 102491}, {"isExiter", true}},
                           {{"labelId", 102492}, {"isExiter", true}},
                           {{"labelId", 102493}, {"isExiter", true}}});
  room.showConversation(rows, [&room](int label) {
    if (label == 102491) {
      // The right exit has no target until here. Half a second later its view is performed by
      // code, as if the player had chosen it, so this branch leaves the room without frontAndEnd.
      room.exit(Edge::Right).to(kSceneGiocoCarte);
      room.after(500, [&room] { room.ext("limitR").performOnView(); });
    } else if (label == 102492) {
      // Plays the offer again and comes back to this same menu, as often as the player asks.
      room.after(500, [&room] { offer(room); });
    } else {
      frontAndEnd(room);
    }
  });
}

void offer(Room& room) {
  room.updateConversation(102481, 102490, [&room] { stage3(room); });
}

void stage2(Room& room) {
  // An inventory answer without a value counts as not having the item. The status then stays at 2,
  // so the next look at the table asks again.
  if (!room.inventory().isInInventory(kItemVideogames.str()).value_or(false)) {
    room.updateConversation(102474, std::nullopt, [&room] { frontAndEnd(room); });
    return;
  }
  // The status moves to 3 before the lines start, and the item goes without waiting for their end.
  // Later looks then go straight to stage3, which does not ask for an item Redoz no longer has.
  room.setSceneStatus(3);
  room.updateConversation(102475, 102480, [&room] { offer(room); });
  room.inventory().discardByName(kItemVideogames.str());
}

void stage1(Room& room) {
  Json rows = Json::array({{{"labelId", 102458}, {"from", 102459}, {"to", 102460}},
                           {{"labelId", 102461}, {"from", 102462}, {"to", 102463}},
                           {{"labelId", 102464}, {"from", 102465}, {"to", 102466}}});
  // The chosen label is ignored: each row brings its own answer lines, and all three lead on to
  // the same talk. With the status now at 2, this menu does not return. If Redoz already carries
  // the videogame, stage2 takes it in the same visit.
  room.showConversation(rows, [&room](int) {
    room.setSceneStatus(2);
    room.sequence().wait(500).say(102467, 102473).then([&room] { stage2(room); });
  });
}

OnView tableView(Room& room) {
  OnView v;
  v.action = [&room] {
    room.startCinematicAndPause();
    room.player().osservaDiSpalleRimani();
    // Tested ahead of the scene status, so it holds at whatever stage the talk had reached.
    if (room.flag(kMappaPresa) >= kMapsToClose) {
      room.updateConversation(102496, std::nullopt, [&room] { frontAndEnd(room); });
      return;
    }
    room.updateConversation(102456, 102457, [&room] {
      const int st = room.getSceneStatus();
      if (st < 2)
        stage1(room);
      else if (st == 2)
        stage2(room);
      else
        stage3(room);
    });
  };
  // First and last line of each answer; nullopt means a single line. The videogame has no entry
  // here, since stage2 takes it through talk.
  v.wrongItems[kItemBenda.str()] = WrongItem{10247401, 10247403};
  v.wrongItems[kItemOcchio.str()] = WrongItem{10247404, std::nullopt};
  v.wrongItems[kItemCappello.str()] = WrongItem{10247405, 10247407};
  v.wrongItems[kItemGamba.str()] = WrongItem{10247408, std::nullopt};
  v.wrongItems[kItemCannocchiale.str()] = WrongItem{10247409, std::nullopt};
  v.wrongItems[kItemSpada.str()] = WrongItem{10247410, std::nullopt};
  v.wrongItems["any"] = WrongItem{10247411, std::nullopt};
  return v;
}

// From 19:51:00 to 20:09:59 on the clock the game was given.
bool ladyTime(const eng::LocalTime& t) {
  // Two ranges, as the span crosses the hour. Both bounds are strict: 19:50 and 20:10 fail, 19:51
  // and 20:09 pass.
  return (t.hour == 20 && t.minute < 10) || (t.hour == 19 && t.minute > 50);
}

OnView ladyView(Room& room) {
  OnView v;
  v.action = [&room] {
    if (room.flag(kDamaZefa)) return room.updateConversation(103409);
    // Raised before the scene plays, so from now on a look gets the single line above, which opens
    // no cinematic and needs no closing.
    room.setFlag(kDamaZefa, 1);
    room.startCinematicAndPause();
    room.sequence()
        .step([&room](Hook next) { room.spostati(std::move(next), 60, true); })
        .say(103403, 103406)
        .then([&room] {
          // The two figures stand on the same spot, so the swap reads as one changing into the
          // other. It is not stored: on the next entry lady() hides the second figure again.
          figure(room, kLady)->isVisible = false;
          figure(room, kCourtesan)->isVisible = true;
        })
        .say(103407, 103408)
        .then([&room] {
          frontAndEnd(room);
          room.unlockAchievement(std::to_string(kAchievement));
        });
  };
  return v;
}

void lady(Room& room) {
  const auto& zefa = figure(room, kLady);
  const auto& courtesan = figure(room, kCourtesan);
  // Both in one layer, so the one that takes the other's place stands where she stood.
  room.getGrp(kLadyLayer)->insert(zefa);
  room.getGrp(kLadyLayer)->insert(courtesan);
  courtesan->isVisible = false;
  // The clock is read once, when the scene is ready. Entering at 19:50 and waiting does not bring
  // her, and entering at 20:09 keeps her past 20:10.
  const bool there = room.flag(kLetteraVista) && ladyTime(room.localTime());
  zefa->isVisible = there;
  // Without her the hotspot gets no view, so there is nothing to look at on her empty place.
  if (there) room.creaHotspot(room.hotspot("zefaHs"), ladyView(room));
}

}  // namespace locanda_musicisti

void fillLocandaMusicisti(RoomDecl& d, Room& room) {
  using namespace locanda_musicisti;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing(kLady, "chrZefaDama.png", cx - 100, sy + 5, 1),
                                      standing(kCourtesan, "chrZefaDama.png", cx - 100, sy + 5, 1),
                                      standing(kPlayers, "giocatoriCarte.png", cx - 180, sy - 5, 1)};
  d.cameraSettings = steadyCamera(600, 3, {0.5f, 0.95f, 1, 1.3f, 1.5f, 1.6f, 1.7f, 2.5f, 2.5f, 0, 0, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.looppa("fuoco", 1);
    room.looppa("locanda", 1);
    // Never an exit: back from the cards, the entrance puts Redoz at the table.
    room.baseSceneHelper().setChangeSceneToIdx(room.hotspot("dopoCarteHs"), room.sceneIndex(kSceneGiocoCarte),
                                               true);
    // Stays without a target until stage3 points it at the card game.
    room.exit(Edge::Right).clear();
    room.exit(Edge::Left).to(kSceneLocanda);
    players(room);
    room.creaHotspot(room.hotspot("carteHs"), tableView(room));
    lady(room);
  };
}

}  // namespace vg::ep1
