// The room operations of the adventure runtime: acting, lines, choices, cinematics and room keys
// call their modules.
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

void Room::performOnViewAction() { game.acting.performOnViewAction(*this); }
void Room::viewItem() { game.acting.viewItem(*this); }

// The range end is passed on only when it lies after the start: from 120 to 125 gives last 125,
// while from 120 to 120, or to 118, gives no end at all.
void Room::updateConversation(int from, std::optional<int> to, Hook cb, Json params,
                              const std::string& talker) {
  std::optional<long long> last;
  if (to && *to > from) last = *to;
  game.lineDriver.updateConversation(from, last, std::move(cb), params, talker);
}

// The camera zooms out first, whether or not there is a root group to draw in. Without mainFrame
// no choices are shown and onEnded is not handed on.
void Room::showConversation(Json choices, std::function<void(int)> onEnded) {
  game.camera.zoomOut();
  if (mainFrame) game.conversationChoiceMng.show(*mainFrame, choicesFromJson(choices), std::move(onEnded));
}

ConversationBoard& Room::conversationBoard() const { return game.conversationBoard; }
ConversationHistory& Room::conversationHistory() const { return game.conversationHistory; }

// The cinematic state lives in the runtime's module, not in this Room, so these calls act on
// whatever cinematic the game is in.
bool Room::isInCinematic() const { return game.cinematic.isInCinematic(); }
void Room::startCinematic() { game.cinematic.startCinematic(); }
void Room::startCinematicAndPause() { game.cinematic.startCinematicAndPause(); }
void Room::startCinematicAuto() { game.cinematic.startCinematicAuto(); }
void Room::keepCinematic() { game.cinematic.keepCinematic(); }
void Room::endCinematic() { game.cinematic.endCinematic(); }
void Room::endCinematicAndResume() { game.cinematic.endCinematicAndResume(); }
void Room::endCinematicAuto() { game.cinematic.endCinematicAuto(); }
void Room::endCinematicReal() { game.cinematic.endCinematicReal(); }
// Enter is handled with this room passed along; space is handled without it.
void Room::key_enter() { game.roomKeys.keyEnter(*this); }
void Room::key_space() { game.roomKeys.keySpace(); }

}  // namespace vg
