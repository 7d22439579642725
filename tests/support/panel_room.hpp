// A room with the settings panel opened over it the way the room's pause opens it: the key slot
// parked and replaced by the panel's key handler, and the close hook giving it back.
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
  void openSettings(bool fromMenu = false) {
    auto& util = t.game.util;
    auto& p = panel();
    p.onClose = [this] {
      ++closes;
      t.game.util.onKeyForCurrentMenu = t.game.util.oldOnKP;
    };
    p.onLanguageChanged = [this] {
      ++languages;
      t.game.txtMng.loadLang(t.game.gameProgress.settingText("lang"));
      panel().translate();
    };
    p.goToMenu = [this] { ++menuAsks; };
    util.oldOnKP = util.onKeyForCurrentMenu;
    util.onKeyForCurrentMenu = [this](const eng::KeyEvent& e) { panel().onPanelKey(e); };
    p.show(fromMenu);
  }
  // A key event handed to the active key slot (what the loader's key listener does).
  void slotKey(const std::string& name, const std::string& phase = "down") {
    eng::KeyEvent e;
    e.phase = phase;
    e.keyName = name;
    if (auto h = t.game.util.onKeyForCurrentMenu) h(e);
  }
  // A key pressed and released through the slot, then time for the panel's 250 ms locks.
  void press(const std::string& name) {
    slotKey(name);
    slotKey(name, "up");
    t.engine.runFor(300);
  }
};

}  // namespace vgtest
