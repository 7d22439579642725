// Where the adventure runtime meets the room's build: the services of lines, choices, history,
// cinematics, acting, the pause and the room keys start, step and stop at their phases of the
// game scene (base_scene.cpp calls these); the room API's operations call the modules. The
// on-screen buttons are the room services' (room_services.cpp); the tutorial overlays and the
// hints reach them through the room services' seams.
#pragma once

namespace vg {

class Runtime;
class Room;

class AdventureWiring {
 public:
  explicit AdventureWiring(Runtime& game);

  // Once, when the game is built: the tutorial overlays, hints and walkthrough into the room
  // services' seams.
  void plugPanels();
  // The services phase, before the inventory and goals: board, history, line driver, acting.
  void startLines();
  // The services phase, after them: letterbox bars, choices, room keys, indicator.
  void startServices(Room& room);
  // The scene-step phase: the step, and the controller listener.
  void startSceneStep(Room& room);
  // Teardown, while the room is still whole: a settings panel that shows closes (undoing the
  // pause); the hints, the tutorial hand and the decision panel stop.
  void closePanels();
  // Teardown: everything the services made for the room goes.
  void freeServices();

 private:
  Runtime& game_;
};

}  // namespace vg
