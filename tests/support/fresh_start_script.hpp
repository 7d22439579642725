// The script of a new game played by keyboard alone from a fresh data folder to the harbour's open
// exits, for the game binary headless and in a window. Each step waits for what it needs, so a run
// that strays ends with exit code 1.
#pragma once
#include <string>

namespace vgtest {

// Screenshots go to the given files when not empty: the title sequence, the main menu, the harbour.
inline std::string freshStartScript(const std::string& splashShot = "", const std::string& menuShot = "",
                                    const std::string& harbourShot = "") {
  std::string s;
  auto add = [&s](const std::string& line) { s += line + "\n"; };
  auto shot = [&add](const std::string& file) {
    if (!file.empty()) add("screenshot " + file);
  };
  auto skip = [&add](int first, int last) {
    for (int id = first; id <= last; ++id) {
      add("wait-until line.id " + std::to_string(id) + " 10000");
      add("wait 1000");
      add("press space");
    }
  };
  add("wait 7000");
  shot(splashShot);
  add("wait-until menu.room menu.menu 15000");
  add("wait 1000");
  shot(menuShot);
  add("press e");  // Play
  add("wait 1500");
  add("press e");  // New game
  add("wait-until room 1_tarnholm.intro 5000");
  skip(10011, 10026);
  add("wait-until room 1_tarnholm.citta.porto 10000");
  skip(10027, 10042);
  add("wait-until joystick.isPaused false 5000");
  add("key down d");
  add("wait 300");
  add("key up d");
  add("wait-until exits.limitL.open true 5000");
  add("wait-until exits.limitR.open true 1000");
  shot(harbourShot);
  add("state");
  add("quit");
  return s;
}

}  // namespace vgtest
