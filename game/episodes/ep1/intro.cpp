// Episode 1's intro: the narrator tells the opening of the story in the study, then the harbour.
#include "engine/anim/transitions.hpp"
#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/game.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

void introSetShown(Room& room, std::initializer_list<const char*> ids, bool shown) {
  for (const char* id : ids)
    if (auto o = room.obj(id)) o->isVisible = shown;
}

void introShowFace(Room& room) {
  introSetShown(room, {"faccia", "occhio", "facciaB"}, true);
  room.util().makeTimer(500, [&room] {
    if (auto eye = room.obj("occhio")) eye->call("go");
  });
}
void introHideFace(Room& room) { introSetShown(room, {"faccia", "occhio", "facciaB"}, false); }

void introShowDragon(Room& room) {
  introSetShown(room, {"facciaDrago", "facciaB"}, true);
  auto dragon = room.obj("facciaDrago");
  if (!dragon) return;
  dragon->xScale = dragon->yScale = 0.9f;
  eng::TweenParams p;
  p.time = 3000;
  p.set("xScale", 1).set("yScale", 1);
  room.game.engine.transitions.to(dragon, std::move(p));
}
void introHideDragon(Room& room) { introSetShown(room, {"facciaDrago", "facciaB"}, false); }

void introLines(Room& room, int lineId) {
  switch (lineId) {
    case 10012:
      room.hideTutorial();
      break;
    case 10015:
      if (auto t = room.obj("tuono")) t->call("play");
      break;
    case 10018:
      introShowFace(room);
      break;
    case 10019:
      introHideFace(room);
      break;
    case 10026:
      introShowDragon(room);
      if (auto* fx = room.soundMng().effect("risata")) fx->play();
      break;
    default:
      break;
  }
}

}  // namespace

void fillIntro(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  const std::string menu = "lib/img/scenes/menu/";
  fillStanzaZefa(d, room);
  d.canzone = "menu";
  d.objs2 = std::vector<ObjDef>{
      zefaSpotRow(m),
      prop("tuono").at(cx, cy).grp(5).id("tuono"),
      img(menu + "zefaSedia1.png").at(cx, cy).grp(5).id("faccia"),
      sprite("occhioZefa.png", "stay").at(cx - 40, cy + 10).grp(5).id("occhio"),
      img(menu + "zefaSediaB.png").at(cx, cy).grp(5).id("facciaB"),
      img(menu + "zefaSedia2.png").at(cx, cy).grp(5).id("facciaDrago"),
  };
  d.afterSceneLoad = [&room] {
    baseModuleInit(room);
    zefaIn(room);
  };
  d.onSceneReady = [&room] {
    room.keepCinematic();
    if (auto idx = room.navigator().getIdx("citta.porto"))
      room.baseSceneHelper().setChangeSceneToIdx(room.obj("limitR"), *idx, false);
    if (auto* j = room.joystick()) j->pause();
    introHideFace(room);
    introHideDragon(room);
    room.sequence().wait(2000).then([&room] {
      room.updateConversation(10011, 10026, [&room] { room.fadeOutToNext(); });
      room.showTutorial("convarsazione");
    });
  };
  d.conversationCallback = [&room](int lineId, const std::string&) { introLines(room, lineId); };
  stanzaInGameScene(d, room);
}

}  // namespace vg::ep1
