// `plotTwister`: the timed decision panel. Over the whole screen it offers a short list of choices
// while a nine-second countdown runs (the quiet variant waits); the outcome is recorded in the
// progress record's decisionsTaken and the caller's good or bad callback runs.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Runtime;
using eng::Json;

class PlotTwister {
 public:
  using Callback = std::function<void(int textId)>;

  explicit PlotTwister(Runtime& game);
  ~PlotTwister();
  PlotTwister(const PlotTwister&) = delete;
  PlotTwister& operator=(const PlotTwister&) = delete;

  // Opens the panel for the decision of that name (a row of the game settings' decisions); ignored
  // while it shows, and for a name without a row.
  void show(const std::string& name, Callback goodCallback, Callback badCallback = {}, bool noPanic = false);
  // Closes the panel.
  void destroy();
  // Room teardown: the panel lies outside the room, so it goes here, without callbacks or sounds.
  void reset();

  // The recorded outcomes, or a new empty list.
  Json getDecisions() const;
  // The outcome recorded under code; true when none is.
  bool wasGoodDecision(const std::string& code) const;
  // The decisions of the table minus the recorded bad ones.
  int getGoodChoicesCount() const;

  bool isShowed = false;
  // The selected choice (from 1), 0 for none; the countdown's value.
  int selection() const { return selection_; }
  int countdown() const { return countdown_; }
  const std::vector<std::shared_ptr<eng::Text>>& choices() const { return texts_; }
  void take(int position);

 private:
  void onKey(const eng::KeyEvent& e);
  void select(int d);
  void record(int textId);
  void clear();
  void playEffect(const std::string& name);

  Runtime& game_;
  bool noPanic_ = false, done_ = false, locked_ = false;
  int selection_ = 0, countdown_ = 0;
  float jitter_ = 0, jitterStep_ = -1;
  std::string code_;
  int goodOne_ = 0;
  Callback good_, bad_;
  std::vector<int> keys_;
  std::vector<std::shared_ptr<eng::Text>> texts_;
  std::vector<std::shared_ptr<eng::RectShape>> bgs_;
  std::shared_ptr<eng::Group> back_, front_;
  std::shared_ptr<eng::Text> countdownLabel_;
  std::set<std::string> held_;
  eng::ListenerId keyId_ = 0;
  eng::TimerId jitterTimer_ = 0, countdownTimer_ = 0, lockTimer_ = 0, takeTimer_ = 0;
  std::shared_ptr<char> alive_;  // one per opening
};

}  // namespace vg
