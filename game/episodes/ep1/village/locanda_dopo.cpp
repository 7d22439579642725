// The inn after dinner: the meal that turns the day into night, and the left table's tip about the
// dark corner, which opens the way there.
#include "engine/display/display.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/episodes/ep1/village/inn.hpp"
#include "game/episodes/ep1/village/street.hpp"
#include "game/episodes/ep1/village/village_rooms.hpp"
#include "game/runtime/behaviours.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/goals.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {
namespace locanda_dopo {

constexpr int kDinnerGoal = 8500;

void dinner(Room& room) {
  room.keepCinematic();
  room.updateConversation(10415, 10417, [&room] {
    room.keepCinematic();
    Json rows = Json::array({{{"labelId", 10418}, {"from", 10419}, {"to", 10421}, {"isExiter", true}},
                             {{"labelId", 10422}, {"from", 10423}, {"to", 10426}, {"isExiter", true}}});
    room.showConversation(rows, [&room](int) {
      room.updateConversation(10427, 10430, [&room] { room.endCinematicAndResume(); });
    });
  });
}

// Passing the left table: the tip about the corner, once a visit. The frame a line closes still
// counts as one with a line showing, so the trigger waits for a clear frame instead of using itself up.
void leftTable(Room& room) {
  if (room.game.joystick.suppressActionsKey) return;
  room.ext("bottigliaBad2").onPassingBy = nullptr;
  room.startCinematicAndPause();
  room.sequence()
      .say(10431, 10439)
      .then([&room] { room.exit(Edge::Right).open(); })
      .say(10440, 10441)
      .then([&room] { room.endCinematicAndResume(); });
}

}  // namespace locanda_dopo

void fillLocandaDopo(RoomDecl& d, Room& room) {
  using namespace locanda_dopo;
  fillLocandaBase(d, room);
  room.party({kRedoz}, *d.squadY, Entrance::None);
  chain(d.onSceneReady, [&room] {
    // No way back to the street: the left edge stays shut, the right one waits for the tip.
    room.exit(Edge::Right).to(kSceneLocandaAngolo).closed();
    room.joystick()->pause();
    room.camera().intoScene();
    room.currentCharacter->x = room.frame().centerX();
    auto& sailor = room.npc("Marinaio");
    const auto& seated = figure(room, "Marinaio");
    seated->parent()->toFront(seated.get());
    sailor.poses["stay"] = "sleep";  // whatever makes him stay, he sleeps on
    sailor.playSeq("sleep");
    tintGrey(figure(room, "Oste"), 0.65f);
    room.setFlag(kCenato, 1);
    room.behaviours().giraInTondo(figure(room, "Oste"), room.hotspot("limitL"), room.hotspot("limitR"), 1);
    room.animations().fadeIn(6000);
    room.goals().setDone(kDinnerGoal);
    dinner(room);
    for (const char* id : {"marinaioSeduto", "donna1", "donna2", "bottigliaBad2"})
      room.hotspot(id)->alpha = 0;
    auto& table = room.ext("bottigliaBad2");
    table.onView = OnView{};
    table.hideFeedBack = true;
    table.onPassingBy = [&room] { leftTable(room); };
  });
}

}  // namespace vg::ep1
