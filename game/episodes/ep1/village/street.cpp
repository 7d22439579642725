// What the south-village rooms share.
#include "game/episodes/ep1/village/street.hpp"

#include "engine/display/display.hpp"
#include "game/episodes/ep1/endless_loop.hpp"
#include "game/episodes/ep1/hooks.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace street {
// Kept in the room's state, so the first-try line depends on this flag alone and not on a saved
// one.
struct FountainState {
  bool tried = false;
};
}  // namespace street

CharacterPlacement standing(const char* id, std::string file, float x, float y, float xScale) {
  CharacterPlacement p;
  p.id = id;
  // An empty name is looked up by id in the character table; an id missing there leaves it empty.
  if (file.empty())
    if (auto it = caratteristiche().find(id); it != caratteristiche().end()) file = it->second.fileName;
  p.fileName = std::move(file);
  p.x = x;
  p.y = y;
  p.isNPC = true;
  p.attributes["xScale"] = xScale;
  return p;
}

CharacterPlacement facingLeft(const char* id, std::string file, float x, float y) {
  return standing(id, std::move(file), x, y, -1);
}

void villageMusic(RoomDecl& d, Room& room) {
  d.canzone = "villaggio";
  // The dinner flag is read when the scene has loaded, not when the room is declared. This takes
  // the afterSceneLoad hook, so a room that assigns its own afterwards loses the change of song.
  d.afterSceneLoad = [&room] {
    if (room.flag(kCenato)) room.decl.canzone = "casualAllegra";
  };
}

rows::Row midges(float x, float y, int n, int grp, int count) {
  // The number becomes part of the id, so two swarms in one room need different ones: 1 and 2 give
  // moschini1 and moschini2.
  auto r = rows::prop("moschini").at(x, y).grp(grp).id("moschini" + std::to_string(n)).alpha(0.5f);
  r.extra("count", count);
  // A count of 6 gets area 30 and scale 1.2, while 3 keeps the defaults.
  if (count > 3) r.extra("area", 30).scale(1.2f);
  return r;
}

rows::Row roundLight(float x, float y, int grp, std::string id, double ms) {
  auto r =
      rows::img("lib/img/oggetti/luceTonda.png").at(x, y).grp(grp).id(std::move(id)).animation("paleInOut");
  // With 0 no time is passed on, which leaves the pace to the animation.
  if (ms > 0) r.extra("time", ms);
  return r;
}

rows::Row warmLight(float x, float y, int grp, std::string id, float r, float g, float b) {
  return roundLight(x, y, grp, std::move(id)).blendMode("add").color(r, g, b);
}

rows::Row flickerLight(float x, float y, int grp, std::string id, float to) {
  eng::TweenParams p;
  p.time = 5000;
  // -1 repeats without end.
  p.iterations = -1;
  p.easing = eng::Easing::ContinuousLoop;
  p.set("alpha", to);
  return rows::img("lib/img/oggetti/luceTonda.png")
      .at(x, y)
      .grp(grp)
      .id(std::move(id))
      .scale(0.2f)
      .transition(p);
}

rows::Row paleRays(float x, float y, float xScale) {
  return rows::prop("raggiLuce")
      .at(x, y)
      .grp(1)
      .id("raggiLuce")
      .color(0.6f, 0.9f, 1, 0.5f)
      .alpha(0.2f)
      .xScale(xScale);
}

OnView fountainView(Room& room, int firstTry) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room, firstTry] {
    auto& s = room.state<street::FountainState>();
    // The line is chosen before the flag is set, so the first look gets firstTry and the following
    // ones 10264.
    room.updateConversation(s.tried ? 10264 : firstTry);
    s.tried = true;
  };
  v.wrongItems[kItemBottigliaVuota] = WrongItem{10266, 10267};
  v.wrongItems[kItemAnnaffiatoio] = WrongItem{10399, 10400};
  v.wrongItems["any"] = WrongItem{10265, std::nullopt};
  return v;
}

const eng::ObjPtr& figure(Room& room, const std::string& id) {
  // Called for its check alone; the result is dropped. The reference returned below points into
  // the room's character map, so copy it if it must outlive that entry.
  room.npc(id);
  return room.characters.at(id);
}

void pirateTakesNoItems(Room& room) {
  // The step-up starts while her hotspot is still the current one, so he walks to her.
  room.ext("PiratessaHS").onWrongItem = [&room](const std::string&) {
    importunatoreCheck(room);
    room.spostati({}, -50, true);
  };
}

void walkOffRight(Room& room, const eng::ObjPtr& obj, double speed, Hook done) {
  // A weak pointer, so the pending walk does not keep the object alive; if it is gone by the end,
  // hiding is skipped and done still runs.
  eng::ObjWeak w = obj;
  room.behaviours().moveTo(
      obj, room.hotspot("limitR"), speed,
      [w, done] {
        if (auto o = w.lock()) o->isVisible = false;
        if (done) done();
      },
      100);
}

void bobForEver(Room& room, std::initializer_list<const char*> ids, double ms, float px) {
  // The hotspots are looked up at once, so the rows must exist before this is called.
  for (const char* id : ids) room.tween(room.hotspot(id), endlessBob(ms, px));
}

}  // namespace vg::ep1
