// `aiutini`: the hints a stuck player asks for (the "sos" item) and the walkthrough link (the "yt"
// item). Open puzzles come from the saved hotspot states, live questions from the story flags.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/timers.hpp"
#include "game/foundation/episode_table.hpp"

namespace vg {

class Game;
class Room;
using Hook = std::function<void()>;

class Hints {
 public:
  explicit Hints(Game& game);

  // Starts a hint conversation in the current room; nothing while one runs.
  void show();
  // Ends it and gives the room back to the player.
  void hide();
  // Opens the walkthrough video at the first open puzzle.
  void showYT();
  // Room teardown: a conversation cut short must not leave the hints closed for the rest of the run.
  void reset();

  // The questions offered now, in table order.
  std::vector<HintQuestion> openQuestions() const;
  // The address showYT opens.
  std::string walkthroughLink() const;

  bool isShowed = false;
  // How the hints speak a line and offer a page of choices: the room's line driver and choice list.
  std::function<void(Room&, int lineId, Hook then)> say;
  std::function<void(Room&, Json choices, std::function<void(int labelId)> onEnded)> offer;

 private:
  void showPage();
  void pageChosen(int labelId);

  Game& game_;
  std::vector<HintQuestion> pool_;
  std::shared_ptr<char> alive_;  // one per conversation: its late callbacks do nothing once it ended
};

}  // namespace vg
