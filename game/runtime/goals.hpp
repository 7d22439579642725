// `goals`: the objectives the story hands the player. Kept in the progress record's list `goals`;
// each change shows a toast, and the objectives panel lists them all with the done ones ticked.
// One module for the run; its panel is built for every room.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"
#include "game/foundation/shared_state.hpp"

namespace vg {

class Runtime;
class Selettore;
class Room;

struct GoalEntry {
  std::int64_t id = 0;
  bool done = false;
};

class Goals {
 public:
  explicit Goals(Runtime& game);
  Goals(const Goals&) = delete;
  Goals& operator=(const Goals&) = delete;

  static constexpr std::int64_t kTitle = 7998;
  static constexpr double kFadeMs = 400;

  // A goal unless it is listed already (then nothing, not even the toast).
  void add(std::int64_t textId);
  // Marks a listed goal done; nothing for a goal not listed or done already.
  void setDone(std::int64_t textId);
  // The toast of a change.
  void StatusChanged(std::int64_t textId, bool done);
  std::vector<GoalEntry> entries() const;

  void show();
  void hide();
  void showHide();
  // The panel's exit (its label or the action key through the selector).
  void exit();

  void init(Room& room);
  void free();

  bool isInit = false;
  bool isShowed = false;
  std::shared_ptr<eng::Group> grp;
  KeyHandler oldOnKeyForCurrentMenu;

 private:
  void buildRows();
  Runtime& game_;
  Room* room_ = nullptr;
  float dftY_ = 0;
  std::shared_ptr<eng::Image> bg_;
  std::shared_ptr<eng::Text> title_, exitLabel_;
  std::shared_ptr<eng::Group> testiGrp_;
  std::shared_ptr<Selettore> selector_;
  std::uint64_t openedFrame_ = 0;
};

}  // namespace vg
