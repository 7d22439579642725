// The game's blackboard: application-wide fields that the loader, the scenes, the menus, the
// panels and the rooms read and write to talk to each other. Lives on the game context as `util`.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"
#include "game/foundation/key_map.hpp"

namespace vg {

using KeyHandler = std::function<void(const eng::KeyEvent&)>;

struct SharedState {
  // Platform, set once when the game is built.
  bool isSimulator = false;  // developer mode (--dev): our stand-in for the engine's simulator
  std::string platform;      // the engine platform's name ("win32", "android", "ios", "linux", ...)
  bool isIos = false;
  bool isAndroid = false;
  bool isWindows = false;  // the desktop build: keyboard, mouse cursor, store achievements

  // Input and modes.
  bool isDebug = false;
  bool isController = false;  // a game controller is in use
  bool tooLateForController = false;
  bool isKeyboard = false;  // a physical keyboard is assumed (set by the loader)
  bool isControllerDisabled = false;
  KeyMap dftKeyboard = defaultKeyboard();  // logical action -> physical key name

  // Scenes and key routing.
  std::string menu;         // menu room (below "lib.src.scenes.") the menu scene opens
  std::string menuBaseDir;  // "lib.src.scenes.menu."
  bool isInMenu = false;
  KeyHandler onKeyForCurrentMenu;  // the one active key handler; users save and restore it
  KeyHandler oldOnKP;              // the handler the pause took the keys from
  bool isPaused = false;
  eng::ObjPtr captured;  // screenshot of the room just left
  std::string currentSceneName;
  std::string currentEpisode;  // "ep1"
  bool showRecap = false;
  int scenaDopoPassatoTroppoDiff = -1;  // whole hours away, or -1

  // Build and start-up.
  std::vector<int> purchasedEpisodes;  // the episodes included in this build
  bool zarBundleOn = false;            // asset-archive mode
  bool isEnabledSSLForBundle = false;
  bool criptaSalvataggi = true;  // save files are written wrapped ("#" + base64)
  bool stopAllSprites = false;   // set by the error handler
  bool lowRAM = false;
  bool lowMemoryWarningOccoured = false;
  bool isMultitouchOn = false;
  eng::ObjPtr mouse;  // desktop cursor image
  bool controllerConfigClosed = false;
  // The controller map's `enter` input ("" when the map has none, as the default map has not).
  std::function<std::string()> getActionButton;
};

}  // namespace vg
