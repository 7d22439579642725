// What the south-village rooms share.
#include "game/episodes/ep1/village/street.hpp"

#include "game/episodes/ep1/story.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

namespace street {
struct FountainState {
  bool tried = false;
};
}  // namespace street

CharacterPlacement facingLeft(const char* id, std::string file, float x, float y) {
  CharacterPlacement p;
  p.id = id;
  p.fileName = std::move(file);
  p.x = x;
  p.y = y;
  p.isNPC = true;
  p.attributes["xScale"] = -1;
  return p;
}

void villageMusic(RoomDecl& d, Room& room) {
  d.canzone = "villaggio";
  d.afterSceneLoad = [&room] {
    if (room.flag(kCenato)) room.decl.canzone = "casualAllegra";
  };
}

rows::Row midges(float x, float y, int n, int grp, int count) {
  auto r = rows::prop("moschini").at(x, y).grp(grp).id("moschini" + std::to_string(n)).alpha(0.5f);
  r.extra("count", count);
  if (count > 3) r.extra("area", 30).scale(1.2f);
  return r;
}

OnView fountainView(Room& room) {
  OnView v;
  v.animatedAction = "osservaDiSpalle";
  v.action = [&room] {
    auto& s = room.state<street::FountainState>();
    room.updateConversation(s.tried ? 10264 : 10262);
    s.tried = true;
  };
  v.wrongItems[kItemBottigliaVuota] = WrongItem{10266, 10267};
  v.wrongItems[kItemAnnaffiatoio] = WrongItem{10399, 10400};
  v.wrongItems["any"] = WrongItem{10265, std::nullopt};
  return v;
}

const eng::ObjPtr& figure(Room& room, const std::string& id) {
  room.npc(id);
  return room.characters.at(id);
}

void walkOffRight(Room& room, const eng::ObjPtr& obj, double speed, Hook done) {
  eng::ObjWeak w = obj;
  room.behaviours().moveTo(
      obj, room.hotspot("limitR"), speed,
      [w, done] {
        if (auto o = w.lock()) o->isVisible = false;
        if (done) done();
      },
      100);
}

}  // namespace vg::ep1
