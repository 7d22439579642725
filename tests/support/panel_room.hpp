// A room with the settings panel opened over it by the room's pause: the key slot parked and
// replaced by the panel's key handler, and the close hook giving it back.
#pragma once
#include <string>

#include "support/walk_room.hpp"

namespace vgtest {

// The English texts, which the panels show.
inline void loadEnglish(vg::Game& game) {
  game.txtMng.init(game.gameSettings.allLangs);
  game.txtMng.loadLang("EN");
}

struct PanelRoom : WalkRoom {
  int roomKeys = 0;   // keys the room's own handler saw
  int closes = 0;     // onClose calls
  int menuAsks = 0;   // goToMenu calls
  int languages = 0;  // onLanguageChanged calls

  PanelRoom() {
    loadEnglish(t.game);
    auto& util = t.game.util;
    util.onKeyForCurrentMenu = [this](const eng::KeyEvent&) { ++roomKeys; };
  }
  vg::SettingsPanel& panel() { return t.game.settings; }
  // In the room through its pause, counting the hooks the pause sets; the menu form only shows.
  void openSettings(bool fromMenu = false) {
    auto& p = panel();
    if (fromMenu) {
      p.show(true);
      return;
    }
    t.game.roomPause.open(*room);
    p.onClose = [this, own = p.onClose] {
      ++closes;
      own();
    };
    p.onLanguageChanged = [this, own = p.onLanguageChanged] {
      ++languages;
      own();
    };
    p.goToMenu = [this] { ++menuAsks; };
  }
  // A key event handed to the active key slot (what the loader's key listener does).
  void slotKey(const std::string& name, eng::KeyPhase phase = eng::KeyPhase::Down) {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    if (auto h = t.game.util.onKeyForCurrentMenu) h(e);
  }
  // A key pressed and released through the slot, then time for the panel's 250 ms locks.
  void press(const std::string& name) {
    slotKey(name);
    slotKey(name, eng::KeyPhase::Up);
    t.engine.runFor(300);
  }
};

}  // namespace vgtest
