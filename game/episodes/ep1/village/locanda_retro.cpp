// The inn's back yard: the mice that keep Redoz from the sleeping drunk, the cheese gag, the cat
// that chases the mice off, the drunk's talk and shells, and the wine that sends him to sleep.
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/inventory.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_retro {

// Runs the yard by the kGattoFatto flag. Below 2 the mice hold the place; exactly 1 on entry
// starts the cat scene, which passes from catScene through boneCloseUp and catWakesUp to miceFlee
// and ends by opening the drunk; from 2 on the mice are hidden and he is open at once. The
// close-ups are whole layers switched on and off, the drunk's by onLine as certain dialogue lines
// come up. State carries the name of a shown shell from the item handler to that line callback.
constexpr int kDrunkLayer = 3, kCatLayer = 4;
// The range is played by wrongOnTheDrunk, while onLine opens the close-up on its first line and
// closes it on its last, so both must use the same ends.
constexpr int kShellsFrom = 10293, kShellsTo = 10296;
// Longer than the cat's wake-up: should it never end, the scene goes on without it.
constexpr double kWakeFallbackMs = 3000;

// onLine is handed a line id and not the item, so the item's name waits here between the two.
struct State {
  std::string shownShell;  // the shell item just shown to the drunk
};

// Numbers start at 1: the table entry with index 0 is "topo1", the last one "topo12".
std::string topo(int n) { return "topo" + std::to_string(n); }

std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  std::vector<ObjDef> r = {img(kCitta + "locandaRetro.png").at(cx, cy).grp(1).id("cortile")};
  struct Mouse {
    float x, y, grey;
    const char* pose;
    bool left;
  };
  // The order matters, as other code picks mice by number. 1 to 4 run about, 5 to 7 stand near the
  // middle, and 8 to 12 wait 500 or more to either side until the cheese draws them in.
  const Mouse mice[12] = {
      {cx - 120, sy, 0.5f, "walk", false},      {cx - 40, sy + 4, 0.4f, "walk", false},
      {cx + 60, sy - 3, 0.6f, "walk", false},   {cx + 130, sy + 2, 0.35f, "stay", false},
      {cx - 10, sy - 6, 0.45f, "stay", false},  {cx + 20, sy + 6, 0.55f, "stay2", false},
      {cx + 90, sy - 4, 0.4f, "stay3", true},   {cx + 500, sy, 0.5f, "stay3", true},
      {cx + 550, sy + 3, 0.45f, "stay3", true}, {cx + 600, sy - 3, 0.6f, "stay3", true},
      {cx - 500, sy + 2, 0.35f, "stay3", true}, {cx - 550, sy - 2, 0.5f, "stay3", true},
  };
  for (int i = 0; i < 12; ++i) {
    const auto& mm = mice[i];
    auto row = sprite("topo.png", mm.pose)
                   .at(mm.x, mm.y)
                   .grp(1)
                   .id(topo(i + 1))
                   .addShadow()
                   .color(mm.grey, mm.grey, mm.grey);
    if (mm.left) row.xScale(-1);
    r.push_back(row);
  }
  // "topi" and "ubriaco" are the same size on the same spot, so just one of them can be in use at
  // a time. The three shells start at alpha 0 and are shown one at a time by onLine.
  const std::vector<ObjDef> rest = {
      sprite("formaggio.png", "stay").at(cx - 320, sy).grp(1).id("formaggio"),
      sprite("gattoPirata.png", "stay")
          .at(cx - 300, sy)
          .grp(1)
          .id("gatto")
          .addShadow()
          .color(0.7f, 0.7f, 0.7f),
      invisibleItem(100).at(cx, cy - 50).grp(1).id("topi"),
      invisibleItem(100).at(cx, cy - 50).grp(1).id("ubriaco"),
      prop("nebbia").at(cx, cy + 30).grp(1).id("nebbia"),
      img(kCitta + "lampioniBig.png").at(cx + 170, sy - 40).grp(2).id("lampioniBig"),
      img(kCitta + "luciLampioniBig.png")
          .at(cx + 170, sy - 80)
          .grp(2)
          .id("luciLampioniBig")
          .blendMode("add")
          .animation("paleInOut"),
      midges(cx - 120, sy - 60, 1, 2, 3).extra("area", 30),
      midges(cx + 120, sy - 60, 2, 2, 3).extra("area", 30),
      img(kCitta + "erba.png").at(cx, sy + 10).grp(2).id("erba"),
      img(kCitta + "pianta.png").at(cx - 180, sy).grp(2).id("pianta"),
      img(kCitta + "ubriaco0.png").at(cx, cy).grp(kDrunkLayer).id("ubriaco0"),
      img(kCitta + "ubriaco1.png").at(cx + 40, cy + 20).grp(kDrunkLayer).id("ucorpo"),
      img(kCitta + "conchigliaBig.png").at(cx - 60, cy - 20).grp(kDrunkLayer).id("conchiglia").alpha(0),
      img(kCitta + "conchigliaBigG.png")
          .at(cx - 60, cy - 20)
          .grp(kDrunkLayer)
          .id("conchigliaGialla")
          .alpha(0),
      img(kCitta + "conchigliaBigV.png").at(cx - 60, cy - 20).grp(kDrunkLayer).id("conchigliaVerde").alpha(0),
      img(kCitta + "ubriaco2.png").at(cx, cy).grp(kDrunkLayer).id("uluce").blendMode("add"),
      img(kCitta + "lisca0.png").at(cx, cy).grp(kCatLayer).id("muroGrande"),
      img(kCitta + "lisca1.png").at(cx + 60, cy + 40).grp(kCatLayer).id("topoGrande"),
      img(kCitta + "lisca.png").at(cx - 40, cy - 200).grp(kCatLayer).id("liscaGrande"),
  };
  r.insert(r.end(), rest.begin(), rest.end());
  return r;
}

// The id must belong to a row built as a sprite, since the result is dereferenced at once.
SmartSprite& sprite(Room& room, const std::string& id) { return *room.hotspot(id)->as<SmartSprite>(); }
// Works on the group as a whole and leaves the alpha of the objects inside it untouched.
void showLayer(Room& room, int layer, bool shown) { room.getGrp(layer)->isVisible = shown; }

// ---- the mice and the cheese ----

void cheeseGag(Room& room) {
  room.inventory().discardByName(kItemFormaggio);
  room.startCinematicAndPause();
  room.player().doThenStay("raccogliDiSpalle", [&room] {
    // The cheese is moved to where Redoz stands, so the gag plays wherever he used it.
    const auto& cheese = room.hotspot("formaggio");
    cheese->x = room.currentCharacter->x;
    cheese->y = room.currentCharacter->y - 5;
    cheese->alpha = 1;
    room.play(kSndTopi2);
    for (int n = 8; n <= 12; ++n) {
      const auto& mouse = room.hotspot(topo(n));
      mouse->y = cheese->y;
      // The last argument shifts the stopping point along x: mouse 8 stops at -10, 9 at -5, 10 at
      // 0, 11 at 5 and 12 at 10, so they spread around the cheese instead of piling up.
      room.behaviours().moveTo(
          mouse, cheese, 5, [&room, n] { sprite(room, topo(n)).playSeq("stay3"); }, -50 + 5 * n);
    }
    // Control comes back while the mice are still on their way; the rest of the gag runs beside
    // the game.
    room.endCinematicAndResume();
    room.after(3000, [&room] {
      eng::TweenParams fade;
      fade.time = 3000;
      fade.set("alpha", 0);
      fade.onComplete = [&room] {
        // Mouse 8 sets off 300 ms after the other four, which leave as soon as the cheese has
        // faded.
        room.after(300, [&room] { walkOffRight(room, room.hotspot(topo(8)), 5); });
        for (int n = 9; n <= 12; ++n) walkOffRight(room, room.hotspot(topo(n)), 5);
      };
      room.tween(room.hotspot("formaggio"), fade);
    });
  });
}

void makeMice(Room& room) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] { room.updateConversation(10247, 10249); };
  // The cheese is handled as a wrong item with a line of its own; the onWrongItem hook below adds
  // the gag. Other items get the line under "any" and nothing more.
  v.wrongItems[kItemFormaggio] = WrongItem{10378, std::nullopt};
  v.wrongItems["any"] = WrongItem{10250, std::nullopt};
  room.creaHotspot(room.hotspot("topi"), v);
  room.ext("topi").onWrongItem = [&room](const std::string& item) {
    if (item == kItemFormaggio.view()) cheeseGag(room);
  };
  room.ext("topi").loadSetDone();
}

// ---- the drunk ----

void talkToTheDrunk(Room& room) {
  room.startCinematicAndPause();
  room.player().osservaDiSpalleRimani();
  // onLine ties the close-up to the ends of this range: 10287 shows it and 10292 hides it. New
  // first or last lines need the same change there.
  room.sequence().wait(500).say(10287, 10292).then([&room] {
    room.player().vaiDiFronteTotalmente();
    room.endCinematicAndResume();
  });
}

void wrongOnTheDrunk(Room& room, const std::string& item) {
  // The close-up shows the shell named here when the first of its lines comes up, at once.
  room.state<State>().shownShell = item;
  // The three shells share their lines; the stored name alone decides which picture appears.
  if (item == kItemConchiglia.view() || item == kItemConchigliaGialla.view() ||
      item == kItemConchigliaVerde.view())
    return room.updateConversation(kShellsFrom, kShellsTo);
  if (item == kItemBottigliaPipi.view()) return room.updateConversation(10298);
  if (item == kItemBottigliaVuota.view()) return room.updateConversation(10299);
  room.updateConversation(10297);
}

// Reached by two ways, from a scene that starts with the flag at 2 or more and from the end of the
// cat scene. A visit takes one of them, so the endless tweens below are started once.
void openTheDrunk(Room& room) {
  // The mice's hotspot covers the drunk's, so it is retired before his is made.
  room.ext("topi").setDoneForever();
  OnView v;
  v.action = [&room] { talkToTheDrunk(room); };
  v.itemToUse = kItemBottigliaVino;
  v.noGesto = true;
  v.onItemUsed = [&room](const std::string&) {
    room.startCinematicAndPause();
    room.exit(Edge::Right).to(kSceneUbriacoTasca);
    room.updateConversation(10300, 10301, [&room] { room.fadeOutToNext(); });
  };
  auto& drunk = room.ext("ubriaco");
  // The view lists no wrong items; wrongOnTheDrunk chooses the answer to each of them.
  drunk.onWrongItemNoDescr = true;
  drunk.onWrongItem = [&room](const std::string& item) { wrongOnTheDrunk(room, item); };
  room.creaHotspot(room.hotspot("ubriaco"), v);
  for (const char* id : {"ucorpo", "uluce"}) {
    auto bob = endlessLoop(5000);
    // The two pictures start at different heights, cy + 20 and cy. As a relative move, y 3 shifts
    // both by the same amount and keeps them together.
    bob.delta = true;
    bob.set("y", 3);
    room.tween(room.hotspot(id), bob);
  }
  auto rock = endlessLoop(5000);
  rock.set("rotation", -1);
  room.tween(figure(room, "VecchioUbriaco"), rock);
  room.npc("VecchioUbriaco").playSeq("sleep");
  room.npc("VecchioUbriaco").shadow->alpha = 0;
  // Back from his pocket, Redoz comes in at the drunk.
  if (room.flag(kTascaUbriacoDone)) room.exit("ubriaco").to(kSceneUbriacoTasca).closed();
}

// ---- the cat scene ----

void miceFlee(Room& room) {
  walkOffRight(room, room.hotspot("gatto"), 4);
  // The cat has a second's lead, then mice 1 to 7 follow it off to the right. Mice 8 to 12 are
  // already out at the sides and are left alone.
  room.after(1000, [&room] {
    for (int n = 1; n <= 7; ++n) walkOffRight(room, room.hotspot(topo(n)), 4);
  });
  room.after(2000, [&room] {
    // The effect may not be playing, hence the null test.
    if (auto* fx = room.soundMng().effect(kSndTopi)) fx->fadeOut(1000);
    // The drunk opens when this line is over, while control returns without waiting for it.
    room.updateConversation(10252, std::nullopt, [&room] { openTheDrunk(room); });
    room.endCinematicAndResume();
  });
}

// The cat wakes with a screech and chases the mice; a wake-up that never ends does not hold the
// scene, so the drunk always opens.
void catWakesUp(Room& room) {
  showLayer(room, kCatLayer, false);
  room.play(kSndGattoGrida);
  // The hook is copied into two callbacks, so the flag is shared through a pointer. Whichever
  // comes first starts the flight and the other finds it set; with a flag per copy, miceFlee would
  // run twice.
  auto once = std::make_shared<bool>(false);
  auto go = [&room, once] {
    if (*once) return;
    *once = true;
    miceFlee(room);
  };
  sprite(room, "gatto").runSequenceMethod("svegliati", go);
  room.after(kWakeFallbackMs, go);
}

void boneCloseUp(Room& room) {
  showLayer(room, kCatLayer, true);
  room.play(kSndLisca);
  const auto& bone = room.hotspot("liscaGrande");
  // Starts tilted, so that the loop towards 0 below has an angle to swing through while the bone
  // drops.
  bone->rotation = 15;
  eng::TweenParams drop;
  drop.time = 1000;
  drop.easing = eng::Easing::OutElastic;
  // The bone begins at cy - 200, so it falls 270.
  drop.set("y", room.frame().centerY() + 70);
  room.tween(bone, drop);
  eng::TweenParams rock;
  rock.time = 200;
  rock.iterations = 5;
  rock.easing = eng::Easing::ContinuousLoop;
  rock.set("rotation", 0);
  room.sequence()
      .tween(bone, rock)
      .then([&room] {
        // The wall shrinks a little while mouse and bone grow, which pulls them apart in depth.
        // The growth takes 2000 ms and the wait 2500, leaving half a second of stillness before
        // the cat wakes.
        auto grow = [&room](const char* id, float s) {
          eng::TweenParams p;
          p.time = 2000;
          p.set("xScale", s).set("yScale", s);
          room.tween(room.hotspot(id), p);
        };
        grow("muroGrande", 0.9f);
        grow("topoGrande", 1.1f);
        grow("liscaGrande", 1.2f);
        room.play(kSndTopi2);
      })
      .wait(2500)
      .then([&room] { catWakesUp(room); });
}

void catScene(Room& room) {
  // Set before anything plays, so leaving during the scene counts as having seen it, and the next
  // entry finds the drunk open.
  room.setFlag(kGattoFatto, 2);
  room.startCinematicAndPause();
  // The close-up waits for the cat to arrive 60 from Redoz; the line below is spoken while it
  // walks.
  room.behaviours().moveTo(
      room.hotspot("gatto"), room.currentCharacter, 1, [&room] { boneCloseUp(room); }, 60);
  room.updateConversation(10251);
}

void onLine(Room& room, int lineId) {
  auto& s = room.state<State>();
  if (lineId == 10287 || lineId == 10300) showLayer(room, kDrunkLayer, true);
  if (lineId == 10292) showLayer(room, kDrunkLayer, false);
  if (lineId == kShellsFrom) {
    showLayer(room, kDrunkLayer, true);
    // The item's name doubles as the id of its picture in rows. A name without a picture is passed
    // over.
    if (auto shell = room.obj(s.shownShell)) shell->alpha = 1;
  }
  if (lineId == kShellsTo) {
    showLayer(room, kDrunkLayer, false);
    if (auto shell = room.obj(s.shownShell)) shell->alpha = 0;
    // Comes with the last shell line, whichever of the three was shown.
    room.unlockAchievement("408");
  }
}

}  // namespace locanda_retro

void fillLocandaRetro(RoomDecl& d, Room& room) {
  using namespace locanda_retro;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 45;
  d.canzone = "villaggio2";
  room.party({kRedoz}, sy);
  d.charactersDef =
      std::vector<CharacterPlacement>{standing("VecchioUbriaco", "ubriaco.png", cx + 45, cy + 30, 1)};
  d.cameraSettings = steadyCamera(400, 1, {1, 1, 0, 0});
  d.objs = rows(cx, cy, sy);
  d.onSceneReady = [&room] {
    room.exit(Edge::Left).open();
    room.exit(Edge::Right).open();
    showLayer(room, kCatLayer, false);
    // One speed for each of mice 1 to 4; giraInTondo keeps them going between the left and right
    // limits.
    const double speeds[4] = {1, 1.5, 0.5, 2};
    for (int n = 1; n <= 4; ++n)
      room.behaviours().giraInTondo(room.hotspot(topo(n)), room.hotspot("limitL"), room.hotspot("limitR"),
                                    speeds[n - 1]);
    makeMice(room);
    if (room.flag(kGattoFatto) >= 2) {
      // Hides the seven that fled in the cat scene. Mice 8 to 12 stay, so the cheese gag's cast is
      // still there.
      for (int n = 1; n <= 7; ++n) room.hotspot(topo(n))->alpha = 0;
      openTheDrunk(room);
    } else {
      room.play(kSndTopi, 1, -1);
    }
    // The drunk's figure joins the close-up layer and so shows and hides with it. The shells and
    // the light are then brought forward in turn, which leaves "uluce" in front.
    auto layer = room.getGrp(kDrunkLayer);
    layer->insert(figure(room, "VecchioUbriaco"));
    for (const char* id : {"conchiglia", "conchigliaGialla", "conchigliaVerde", "uluce"})
      layer->toFront(room.hotspot(id).get());
    showLayer(room, kDrunkLayer, false);
  };
  // Waits for the entrance to end, since the cat walks up to where Redoz stands. The value must be
  // exactly 1, as catScene itself raises it to 2.
  d.onAfterCharacterEntrance = [&room] {
    if (room.flag(kGattoFatto) == 1) catScene(room);
  };
  d.conversationCallback = [&room](int lineId, const std::string&) { onLine(room, lineId); };
}

}  // namespace vg::ep1
