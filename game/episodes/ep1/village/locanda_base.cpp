// The inn's interior that the rooms inside the inn are built on: the taproom's rows, its camera, the
// inn music, the four patrons and, on every entry, the patrons seated and the inn's sounds claimed.
#include <string>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"
#include "game/runtime/room_registry.hpp"

namespace vg::ep1 {
namespace locanda_base {

// Builds the taproom that the inn's rooms share, in two stages. While a room is being declared,
// fillLocandaBase writes music, floor height, patrons, camera and scenery into the declaration;
// when the scene is ready, seatPatrons moves the figures into the scenery's groups and starts
// sounds and rocking. The link between the stages is by name and group number: the seating looks
// up "bottigliaVino" and groups 4 and 8, so a change to those rows shifts the patrons too. A room
// calls fillLocandaBase first and then adds its own steps.
std::vector<ObjDef> rows(float cx, float cy, float sy) {
  using namespace vg::rows;
  const float h = 0.5f;
  const std::string light = "lib/img/oggetti/luceTonda.png";
  // Additive blending makes each glow brighten what lies beneath it instead of covering it, and
  // the warm tint is shared so that candles and chandelier match.
  auto glow = [&](float x, float y, int grp, const std::string& id) {
    return img(light).at(x, y).grp(grp).id(id).blendMode("add").color(1, 0.8f, 0.5f).animation("paleInOut");
  };
  eng::TweenParams breath = endlessLoop(3000);
  // The front talker grows by one per cent and back, just enough to seem to breathe; the loop is
  // made here because his row takes it as a ready transition.
  breath.set("xScale", 1.01f).set("yScale", 1.01f);
  // The wine and the filled bottle stand on the same point, cx + 150 and cy + 48, so the main room
  // hides one of them. The "fuoco" row starts with stopEffect, which keeps the flames out until
  // the sailor's talk calls for them.
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cielo").color(h, h, h),
      img(kCitta + "locandaFondo.png").at(cx, cy).grp(1).id("locandaFondo"),
      prop("nebbia").at(cx, cy + 20).grp(2).id("nebbia2"),
      img(kCitta + "locandaPareti.png").at(cx, cy).grp(2).id("locandaPareti"),
      img(kCitta + "locandaTravi.png").at(cx, cy - 100).grp(3).id("travi"),
      img(kCitta + "chiacchierone1.png").at(cx - 180, sy - 30).grp(3).id("chiacchierone1").color(h, h, h),
      img(kCitta + "pirata.png").at(cx + 60, sy - 30).grp(3).id("pirata").color(h, h, h),
      effect("candela").at(cx - 40, cy + 10).grp(3).id("candela3"),
      glow(cx - 40, cy + 10, 3, "luceCandela3"),
      img(kItems + "bottigliaVino.png").at(cx + 20, cy + 40).grp(3).id("bottigliaBad1"),
      prop("nebbia").at(cx, cy + 60).grp(3).id("nebbia3"),
      img(kCitta + "nebbione.png").at(cx, cy).grp(3).id("nebbione").color(0, 0, 0).alpha(h),
      img(kCitta + "locandaTavolo.png").at(cx + 150, cy + 70).grp(4).id("tavolo"),
      effect("candela").at(cx + 175, cy + 40).grp(4).id("candela4"),
      glow(cx + 175, cy + 40, 4, "luceCandela4"),
      img(kItems + "bottigliaVino.png").at(cx + 150, cy + 48).grp(4).id("bottigliaVino"),
      img(kItems + "bottigliaPipi.png").at(cx + 150, cy + 48).grp(4).id("bottigliaPipi"),
      effect("camino").at(cx + 175, cy + 40).grp(4).id("fuoco").method("stopEffect"),
      sprite("chrOsteDonna.png", "stay").at(cx - 20, sy).grp(4).id("donna1").color(0.7f, 0.7f, 0.7f),
      sprite("chrOsteDonna2.png", "stay").at(cx + 280, sy).grp(4).id("donna2").color(0.7f, 0.7f, 0.7f),
      img(kCitta + "locandaMuro.png").at(cx - 350, cy).grp(5).id("muro"),
      img("lib/img/scenes/menu/camino0.png").at(cx - 250, cy + 40).grp(5).id("camino0").scale(1.2f),
      img(kCitta + "locandaTavolo.png").at(cx - 150, cy + 90).grp(5).id("tavolo2").xScale(-1),
      img(kItems + "bottigliaVino.png").at(cx - 150, cy + 68).grp(5).id("bottigliaBad2"),
      sprite("chrMarinaioSeduto2.png", "stay")
          .at(cx - 180, cy + 100)
          .grp(5)
          .id("marinaioSeduto")
          .color(0.57f, 0.57f, 0.57f),
      img(kCitta + "locandaCamino.png").at(cx - 250, cy - 40).grp(6).id("caminoCappa"),
      effect("fumo").at(cx - 250, cy - 20).grp(6).id("fumoCamino"),
      effect("camino").at(cx - 250, cy + 40).grp(6).id("fuocoCamino"),
      effect("cenere").at(cx - 250, cy + 30).grp(6).id("cenere"),
      sprite("pirataFuma2.png", "stay").at(cx + 330, sy + 20).grp(6).id("pirataFuma"),
      effect("fumo").at(cx + 330, sy - 60).grp(6).id("fumoPirata"),
      img(kCitta + "lampadario.png").at(cx, cy - 90).grp(6).id("lampadario"),
      glow(cx - 120, cy - 60, 6, "luce1"),
      glow(cx - 60, cy - 60, 6, "luce2"),
      glow(cx, cy - 60, 6, "luce3"),
      glow(cx + 60, cy - 60, 6, "luce4"),
      glow(cx + 120, cy - 60, 6, "luce5"),
      sprite("tapsVrenn.png", "stay").at(cx + 420, sy + 30).grp(7).id("tapsVrenn"),
      glow(cx + 420, sy - 40, 7, "luceTaps"),
      img(kCitta + "chiacchierone0.png")
          .at(cx + 250, sy + 60)
          .grp(8)
          .id("chiacchierone0")
          .color(h, h, h)
          .transition(breath),
      img(kCitta + "locandaTavoloLungo.png").at(cx - 180, sy + 70).grp(8).id("tavoloLungo"),
      effect("candela").at(cx - 240, sy + 40).grp(8).id("candela8a"),
      effect("candela").at(cx - 120, sy + 40).grp(8).id("candela8b"),
      glow(cx - 180, sy + 40, 9, "luceTavoloLungo"),
  };
}

// Places a patron by explicit x and y and marks him as an NPC; fields not named here keep the
// defaults of CharacterPlacement. Callers can still change the result before it goes into the
// list.
CharacterPlacement seated(const char* id, std::string file, float x, float y) {
  CharacterPlacement p;
  p.id = id;
  p.fileName = std::move(file);
  p.x = x;
  p.y = y;
  p.isNPC = true;
  return p;
}

// Redoz and the sailor in the inn's light; the sailor at his table behind it; the pair at the front
// table rocking in layer 8.
void seatPatrons(Room& room) {
  // Started on each entry, along with the taproom's own loop below, because seatPatrons runs
  // whenever the scene is ready.
  room.looppa("fuoco", 1);
  room.looppa("locanda", 1);
  tintGrey(room.currentCharacter, 0.8f);
  const auto& sailor = figure(room, "Marinaio");
  const auto& bottle = room.hotspot("bottigliaVino");
  auto table = room.getGrp(4);
  // Index 0 puts the sailor at the back of group 4, so table and bottles are drawn over him. Being
  // in the same group as the bottle also means that the two positions can be compared directly.
  table->insert(0, sailor);
  // The bottle is the anchor, and the place from the character list is overridden. With the bottle
  // at cx + 150, cy + 48 he ends up at cx + 125, cy + 86 instead of cx + 200, cy + 70. Moving the
  // bottle's row moves him with it.
  sailor->x = bottle->x - 25;
  sailor->y = bottle->y + 38;
  tintGrey(sailor, 0.85f);
  auto front = room.getGrp(8);
  // The opposite signs make the pair lean different ways, one towards -1 and the other towards 1,
  // on the same 3 s beat.
  for (auto [id, angle] : {std::pair{"Marinaio1", -1.f}, std::pair{"Marinaio2", 1.f}}) {
    const auto& who = figure(room, id);
    front->insert(who);
    // They sit at a table, so a standing figure's shadow would look wrong under them.
    room.npc(id).shadow->alpha = 0;
    // Made afresh for each man, since the angle is written into the parameters.
    auto rock = endlessLoop(3000);
    rock.set("rotation", angle);
    room.tween(who, rock);
  }
}

}  // namespace locanda_base

// Has to come first in a room that uses it: it assigns the music, the characters, the objects and
// onSceneReady outright, and whatever was there before is lost. Rooms then change or extend the
// result.
void fillLocandaBase(RoomDecl& d, Room& room) {
  using namespace locanda_base;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY(), sy = cy + 80;
  d.canzone = "locanda";
  // Handed back through the declaration, so that the calling room can set its party on the same
  // floor line; those rooms read squadY without testing it, which makes this assignment part of
  // the contract.
  d.squadY = sy;
  const std::string oste = caratteristiche().at("Oste").fileName;
  auto host = seated("Oste", oste, cx + 230, sy - 2);
  // Mirrors the innkeeper. It must be set before the list below is built, because the list takes a
  // copy of host.
  host.attributes["xScale"] = -1;
  d.charactersDef = std::vector<CharacterPlacement>{
      seated("Marinaio", "chrMarinaioSeduto.png", cx + 200, sy - 10),
      host,
      seated("Marinaio1", "marinaio1.png", cx - 100, cy + 70),
      seated("Marinaio2", "marinaio2.png", cx - 260, cy + 70),
  };
  d.cameraSettings = steadyCamera(600, 3, {0.5f, 0.95f, 1, 1.3f, 1.5f, 1.6f, 1.7f, 2.5f, 2.5f, 0, 0, 0});
  d.objs = rows(cx, cy, sy);
  // Appended, not assigned, so modules already listed for unloading stay listed.
  d.unloadModules.push_back(std::string(kScenesPrefix) + kPrefix + "citta.locandaBase");
  // The figures and groups exist only once the scene is ready, so the seating is stored here and
  // not done at once. Rooms add to it with chain.
  d.onSceneReady = [&room] { seatPatrons(room); };
}

}  // namespace vg::ep1
