// `conversationBoard`: the subtitle strip at the top of the screen. One line at a time, the
// speaker's name above it, words appearing one by one, skippable one second after it went up.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

class ConversationBoard {
 public:
  explicit ConversationBoard(Runtime& game);
  ConversationBoard(const ConversationBoard&) = delete;
  ConversationBoard& operator=(const ConversationBoard&) = delete;

  // Per room: build and remove the board.
  void init();
  void free();
  void show();
  void hide();
  // Puts one line on the board; cb is its skip action.
  void updateConversation(const std::string& text, eng::Color colour, std::function<void()> cb,
                          const std::string& label);
  // Runs the stored skip action (only while the board is built).
  void executeCallback();
  void cleanCallback() { callback_ = nullptr; }
  void spookyBalloon();
  void normalBalloon();

  bool isInit = false;
  bool isShowed = false;
  bool skippable = true;
  std::shared_ptr<eng::Group> grp, testiGrp;
  std::shared_ptr<eng::RectShape> bg;
  std::shared_ptr<eng::Text> line, label;
  eng::ObjPtr fog;  // the fog prop, made on the first ghost line of the room
  std::string currentBalloon;
  float dftY = 0;

  static constexpr double kFadeMs = 400, kWordMs = 30, kSkippableMs = 1000, kGrowMs = 250;

 private:
  Runtime& game_;
  std::function<void()> callback_;
  std::optional<eng::TimerId> wordTimer_, skipTimer_;
  std::vector<std::string> words_;
};

}  // namespace vg
