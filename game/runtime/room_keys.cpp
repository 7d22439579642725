#include "game/runtime/room_keys.hpp"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "game/runtime/context.hpp"

namespace vg {

RoomKeys::RoomKeys(Runtime& game) : game_(game) {}

void RoomKeys::keyEnter(Room& room) {
  auto* panel = game_.seams.settings;
  auto& choices = game_.conversationChoiceMng;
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

void RoomKeys::savePicture(Room& room, const std::string& name) {
  if (!room.mainFrame) return;
  std::vector<std::pair<eng::DisplayObject*, float>> faded;
  for (eng::DisplayObject* o : {game_.joystick.grp.get(), game_.sceneStep.indicator.grp.get()})
    if (o) faded.emplace_back(o, std::exchange(o->alpha, 0.0f));
  const bool labelShown = room.hideMe && room.hideMe->isVisible;
  if (room.hideMe) room.hideMe->isVisible = false;
  const auto path = game_.engine.documents.dir() / name;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!game_.engine.renderer().saveAsPng(*room.mainFrame, path.string()))
    game_.util.print("picture not saved: " + path.string());
  for (auto& [o, alpha] : faded) o->alpha = alpha;
  if (room.hideMe) room.hideMe->isVisible = labelShown;
}

void RoomKeys::onPressingKey(Room& room) {
  auto& joy = game_.joystick;
  auto& board = game_.conversationBoard;
  auto& choices = game_.conversationChoiceMng;
  auto& history = game_.conversationHistory;
  auto* panel = game_.seams.settings;
  auto& inv = game_.inventory;
  const bool panelShows = panel && panel->isShowed();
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
  if (panel && panel->isShowed()) return;
  if (room.decl.onPressingKey) {
    auto fn = room.decl.onPressingKey;
    fn(held);
  }
  if (room.tornDown) return;

  const auto& map = game_.util.dftKeyboard;
  const std::string ww = keyFor(map, "ww"), ss = keyFor(map, "ss"), aa = keyFor(map, "aa"),
                    dd = keyFor(map, "dd"), ee = keyFor(map, "ee");
  const HeldKeys keys = held;  // the actions below may send keys
  if (game_.util.isSimulator) {
    auto isHeld = [&keys](const char* k) {
      auto it = keys.find(k);
      return it != keys.end() && it->second;
    };
    if (isHeld("k")) savePicture(room, "tmp.png");
    if (isHeld("g"))
      savePicture(room, "gif/tmp" + std::to_string(++gifFrame_) + ".png");
    else
      gifFrame_ = 0;
  }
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
      if (room.tornDown) return;
      if (key == "space" || game_.util.isController) {
        keySpace();
        if (board.skippable) board.executeCallback();
      }
    }
  }
}

}  // namespace vg
