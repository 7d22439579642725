// `roomServices`: what the runtime gives every room besides its objects: the title card, the
// tutorial hooks, the looping ambient sounds that carry over between rooms, vibration, the walk up
// to the current hotspot, the self-use item dispatch, episode 1's mirror and the wiring of the five
// on-screen buttons to the panels. Its contact with the room build and the room API is in
// room_wiring.cpp.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;
class Room;

using Hook = std::function<void()>;

// Services of modules not built yet; each stays empty (and is skipped) until its module plugs in.
struct RoomServiceSeams {
  // Tutorial overlays: build the named overlay into the tutorial layer (its result is the overlay
  // later hidden), and hide one after a delay.
  std::function<eng::ObjPtr(const std::string& name, eng::Group& layer)> showOverlay;
  std::function<void(const eng::ObjPtr& overlay, double delayMs)> hideOverlay;
  // The hints list and the walkthrough link.
  Hook showHints, openWalkthrough;
};

class RoomServices {
 public:
  explicit RoomServices(Runtime& game);
  RoomServices(const RoomServices&) = delete;
  RoomServices& operator=(const RoomServices&) = delete;

  RoomServiceSeams seams;

  static constexpr double kTitleFadeMs = 1000, kTitleHoldMs = 4000;
  static constexpr double kLoopFadeMs = 2000, kVibraStepMs = 100, kSpostatiDelayMs = 502;
  static constexpr double kTutorialHideMs = 500;

  // Set-up phase: goals, inventory, the mirror and the buttons; and their teardown.
  void startServices(Room& room);
  void teardown();

  // Title card and the simulator's scene-name label.
  void mostraTitolo(int titleId, std::optional<eng::Color> rgb);
  void sceneNameLabel(Room& room);

  // Tutorial hooks. button: the joystick's 1-based button, 0 for none.
  void showTutorial(const std::string& name, bool condition, int button);
  void hideTutorial(double delayMs = kTutorialHideMs);
  bool holdsButtons() const { return hold_.has_value(); }

  // Looping sounds.
  void looppa(Room& room, const std::string& name, float volume);
  void interrompiSuono(const std::string& name);
  // After the room's opening: loops registered so far that this room did not claim fade out.
  void stopUnclaimedLoops(Room& room);

  void vibra(int count = 1);
  // The inventory's self-use hook: the pinned items open their panels, the rest run the episode's
  // script. Consumes nothing.
  bool onCura(const std::string& key);

  // Episode 1's mirror, from the mirror room's scene index on.
  void buildSpecialItem(Room& room);
  // The on-screen buttons, the tap of the play area and the panels' hooks. Button 1 is acting's
  // action entry.
  void wireButtons(Room& room);
  // The buttons' actions.
  void settingsButton();
  void inventoryButton();
  void historyButton();
  // Pause and resume the walker and the camera while a panel shows.
  void panelShowing();
  void panelHiding();

  // Button 1 does fn instead of acting (the room's setViewMethod).
  void setViewMethod(Hook fn);
  void spostati(Room& room, Hook cb, float dx, bool noCinematic);

  // Room teardown.
  void free();

 private:
  struct Hold {
    int button = 0;
    std::vector<std::function<void()>> parked;
  };
  bool roomInput() const;
  void hideSpecialItem();
  void releaseHold();
  void fadeInAndOut(const std::shared_ptr<eng::Group>& g);

  Runtime& game_;
  eng::ObjPtr lastOverlay_;
  std::optional<Hold> hold_;
  std::map<std::string, eng::TimerId> loopFrees_;
  std::optional<eng::TimerId> vibraTimer_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vg
