/*
 * Turns held keys into actions on whatever is open over the room: settings panel, choice list,
 * history or inventory. The per-frame handler first updates the joystick's suppress flags, then
 * treats Escape, then the room's own hook, then scrolling and pressing. Each stage can end the
 * pass, because an earlier one may have opened the panel or torn the room down.
 */
#include "game/runtime/room_keys.hpp"

#include "game/runtime/context.hpp"

namespace vg {

RoomKeys::RoomKeys(Runtime& game) : game_(game) {}

void RoomKeys::keyEnter(Room& room) {
  auto* panel = game_.seams.settings;
  auto& choices = game_.conversationChoiceMng;
  // Only the first open thing in this chain gets the press; the room's own hook below runs in
  // every case.
  if (panel && panel->isShowed() && !panel->controllerBindingShows())
    panel->pressButton();
  else if (choices.isShowed)
    choices.pressButton();
  else if (game_.conversationHistory.isShowed)
    game_.conversationHistory.hide();
  if (room.decl.onKey_enter) {
    auto fn = room.decl.onKey_enter;
    fn();
  }
}

void RoomKeys::keySpace() {
  if (auto fn = game_.joystick.onScreenTouched) fn();
}

void RoomKeys::onPressingKey(Room& room) {
  auto& joy = game_.joystick;
  auto& board = game_.conversationBoard;
  auto& choices = game_.conversationChoiceMng;
  auto& history = game_.conversationHistory;
  auto* panel = game_.seams.settings;
  auto& inv = game_.inventory;
  const bool panelShows = panel && panel->isShowed();
  // Both flags are worked out afresh on each call, before the early returns, so they drop by
  // themselves once the list, board or panel closes.
  joy.suppressActionsKey = choices.isShowed || board.isShowed || panelShows;
  joy.suppressKey = game_.cinematic.manual;
  if ((joy.suppressActionsKey || joy.suppressKey) && inv.isShowed) inv.hide();
  auto* scene = game_.baseScene.current();
  if (!scene || !scene->roomInput) return;
  if (panel && (panel->keyboardBindingShows() || panel->controllerBindingShows())) return;

  auto& held = joy.keyDownList;
  if (auto esc = held.find("escape"); esc != held.end() && esc->second) {
    held.erase(esc);  // one press acts once
    if (panelShows)
      game_.roomPause.close();
    else
      game_.roomPause.open(room);
  }
  // Asked again instead of using panelShows, since Escape may have opened the panel just above.
  if (panel && panel->isShowed()) return;
  if (room.decl.onPressingKey) {
    auto fn = room.decl.onPressingKey;
    fn(held);
  }
  // The room's hook may have left the room; nothing below may touch it then.
  if (room.tornDown) return;

  const auto& map = game_.util.dftKeyboard;
  const std::string ww = keyFor(map, "ww"), ss = keyFor(map, "ss"), aa = keyFor(map, "aa"),
                    dd = keyFor(map, "dd"), ee = keyFor(map, "ee");
  const HeldKeys keys = held;  // the actions below may send keys
  for (const auto& [key, down] : keys) {
    if (!down) continue;
    if (key == ww || key == ss) {
      const int dy = key == ww ? -1 : 1;
      if (choices.isShowed)
        dy < 0 ? choices.scrollUp() : choices.scrollDown();
      else if (history.isShowed)
        dy < 0 ? history.scrollUp() : history.scrollDown();
      else if (inv.isShowed)
        dy < 0 ? inv.scrollUp() : inv.scrollDown();
    } else if (key == aa || key == dd) {
      if (inv.isShowed) key == aa ? inv.scrollLeft() : inv.scrollRight();
    }
    if (key == "space" || key == ee) {
      if (key == ee) keyEnter(room);
      // Pressing a choice can tear the room down too, in the middle of the loop.
      if (room.tornDown) return;
      // With a controller the action key also does the work of space.
      if (key == "space" || game_.util.isController) {
        keySpace();
        if (board.skippable) board.executeCallback();
      }
    }
  }
}

}  // namespace vg
