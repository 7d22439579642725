// `aiutini`: the hints a stuck player asks for (the "sos" item) and the walkthrough link (the "yt"
// item). Open puzzles come from the saved hotspot states, live questions from the story flags.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/episode_table.hpp"

namespace vg {

class Runtime;

class Hints {
 public:
  explicit Hints(Runtime& game);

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

 private:
  void offerQuestions();

  Runtime& game_;
  std::shared_ptr<char> alive_;  // one per conversation: its late callbacks do nothing once it ended
};

}  // namespace vg
