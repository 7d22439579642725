// What the north-village streets share.
#include "game/episodes/ep1/village/north.hpp"

#include "game/episodes/ep1/hooks.hpp"
#include "game/episodes/ep1/outskirts/scene_dirs.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"

namespace vg::ep1 {

void setUpPiratessa(Room& room, const PirateWoman& p) {
  auto& pw = room.npc("Piratessa");
  // The pose names must be set before stay() is called, so that it shows the right one. Pose 2
  // gives "stay2" and "talk2".
  pw.poses["stay"] = "stay" + std::to_string(p.pose);
  pw.poses["talk"] = "talk" + std::to_string(p.pose);
  pw.stay();
  const auto& fig = figure(room, "Piratessa");
  room.getGrp(5)->insert(fig);
  if (p.grey) setFillColor(fig.get(), Json::array({0.75f, 0.75f, 0.75f}));
  OnView v;
  // `p` is copied into the action, since the caller's struct may be gone by the time the player
  // clicks. The talk starts from the callback of spostati, after his step, and its own callback
  // gives control back.
  v.action = [&room, p] {
    room.spostati(
        [&room, p] {
          room.updateConversation(p.talkFrom, p.talkTo, [&room] { room.endCinematicAndResume(); });
        },
        p.stepX);
  };
  v.wrongItems["any"] = WrongItem{p.wrongFrom, p.wrongTo};
  room.creaHotspot(room.hotspot("PiratessaHS"), v);
  // The step-up starts while her hotspot is still the current one, so he walks to her.
  room.ext("PiratessaHS").onWrongItem = [&room, p](const std::string&) {
    importunatoreCheck(room);
    room.spostati({}, p.stepX, true);
  };
}

// The same picture, cielo2.png, is used twice: plain on layer 1, and in black on layer 2 with the
// id "cielo". Code that looks one of them up must choose the right id.
std::vector<ObjDef> bridgeBackdrop(float cx, float cy) {
  using namespace vg::rows;
  const float h = 0.5f;
  return {
      img(kSpiaggia + "cielo.png").at(cx, cy).grp(1).id("cieloMare").color(h, h, h),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(1).id("cielo2"),
      img(kCitta + "ponteGrande.png").at(cx, cy - 30).grp(2).id("ponteGrande"),
      img(kSpiaggia + "cielo2.png").at(cx, cy).grp(2).id("cielo").color(0, 0, 0),
      img(kCitta + "nebbione.png").at(cx, cy).grp(2).id("nebbione").color(0, 0, 0),
  };
}

// `file` serves both as picture name and as id, so two lamps of the same file in one room would
// share ids unless the caller changes them, as mazeLights does. The light hangs 40 px above the
// lamp and is added to what lies behind it.
std::vector<ObjDef> streetLamps(const std::string& file, float x, float y, int grp) {
  using namespace vg::rows;
  return {
      img(kCitta + file + ".png").at(x, y).grp(grp).id(file),
      img(kCitta + "luci" + file + ".png")
          .at(x, y - 40)
          .grp(grp)
          .id("luci" + file)
          .blendMode("add")
          .color(1, 0.85f, 0.5f)
          .animation("paleInOut"),
  };
}

}  // namespace vg::ep1
