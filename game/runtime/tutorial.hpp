// `tutorial`: the overlays that name a control the first time the player needs it (move, run, act,
// inventory, special item, history, conversation, use an item), worded for the input in use.
// The room's showTutorial and hideTutorial hooks call show and nascondi (through the room services).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

class Tutorial {
 public:
  explicit Tutorial(Runtime& game);

  // The overlay names: move, run, interact, inventory, specchio, history, convarsazione, oggetto.
  static const std::vector<std::string>& names();

  // Builds the overlay of that name in parent and fades it in; null for a name it does not know.
  // The overlay's method "nascondi" (args[0]: delay in ms) fades it out.
  std::shared_ptr<eng::Group> show(const std::string& name, eng::Group& parent);
  // Fades the overlay out after delay (500 ms when none); it stays in its parent, transparent.
  void nascondi(const std::shared_ptr<eng::Group>& overlay, std::optional<double> delay = std::nullopt);
  // Room teardown: the moving hand stops for good.
  void reset();

  // The device hint of an overlay: controller, keyboard or touch wording.
  std::string deviceHint(const std::string& name) const;

 private:
  void startHand(eng::Group& overlay, float cx, float y);
  void handCycle(const std::weak_ptr<eng::DisplayObject>& hand, float cx, int n);

  Runtime& game_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // replaced at teardown
};

}  // namespace vg
