// Episode 1's intro: the narrator tells the opening of the story in the study, then the harbour.
#include "game/episodes/ep1/frame_rooms.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg::ep1 {

namespace intro {

// The intro room is laid over the study that fillStanzaZefa describes: close-up images are added,
// hidden at the start, and shown or hidden as the narrator's conversation reaches certain line
// ids. The ids given to the objects in fillIntro must match those used by the show and hide
// helpers; setShown skips an id that has no object. When the conversation ends, the room fades out
// towards the harbour.
void setShown(Room& room, std::initializer_list<const char*> ids, bool shown) {
  for (const char* id : ids)
    if (auto o = room.obj(id)) o->isVisible = shown;
}

// "facciaB" belongs to both the face and the dragon close-up, so hiding either one hides it too.
void showFace(Room& room) {
  setShown(room, {"faccia", "occhio", "facciaB"}, true);
  room.after(500, [&room] { room.hotspot("occhio")->call("go"); });
}
void hideFace(Room& room) { setShown(room, {"faccia", "occhio", "facciaB"}, false); }

void showDragon(Room& room) {
  setShown(room, {"facciaDrago", "facciaB"}, true);
  const auto& dragon = room.hotspot("facciaDrago");
  // The scale is put back to 0.9 before each showing, so the three-second growth to 1 has a
  // distance to cover.
  dragon->xScale = dragon->yScale = 0.9f;
  eng::TweenParams p;
  p.time = 3000;
  p.set("xScale", 1).set("yScale", 1);
  room.tween(dragon, std::move(p));
}
void hideDragon(Room& room) { setShown(room, {"facciaDrago", "facciaB"}, false); }

// Called with the id of each conversation line; ids not listed change nothing. The face appears at
// 10018 and goes at 10019. The dragon comes with 10026, the last line, and stays until the fade.
void lines(Room& room, int lineId) {
  switch (lineId) {
    case 10012:
      room.hideTutorial();
      break;
    case 10015:
      room.hotspot("tuono")->call("play");
      break;
    case 10018:
      showFace(room);
      break;
    case 10019:
      hideFace(room);
      break;
    case 10026:
      showDragon(room);
      room.play(kSndRisata);
      break;
    default:
      break;
  }
}

}  // namespace intro

void fillIntro(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace intro;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  const std::string menu = "lib/img/scenes/menu/";
  // Must come first: the song and object list assigned below then replace whatever the study set.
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
    // The destination is set before the conversation starts, because fadeOutToNext is given none.
    room.exit(Edge::Right).to(kScenePorto);
    if (auto* j = room.joystick()) j->pause();
    // The close-ups are ordinary scene objects, so they are hidden before the two-second wait.
    hideFace(room);
    hideDragon(room);
    room.sequence().wait(2000).then([&room] {
      room.updateConversation(10011, 10026, [&room] { room.fadeOutToNext(); });
      room.showTutorial("convarsazione");
    });
  };
  d.conversationCallback = [&room](int lineId, const std::string&) { lines(room, lineId); };
  stanzaInGameScene(d, room);
}

}  // namespace vg::ep1
