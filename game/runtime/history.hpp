// `conversationHistory`: the panel that reads back the lines spoken so far (the progress
// module's `conversations` log), newest at the bottom, each under its speaker's name.
#pragma once
#include <functional>
#include <memory>

#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

class ConversationHistory {
 public:
  explicit ConversationHistory(Runtime& game);
  ConversationHistory(const ConversationHistory&) = delete;
  ConversationHistory& operator=(const ConversationHistory&) = delete;

  // Per room: build and remove the panel.
  void init();
  void free();
  void show();
  void hide();
  void showHide() { isShowed ? hide() : show(); }
  void scrollUp() { scroll(50); }
  void scrollDown() { scroll(-50); }

  bool isInit = false;
  bool isShowed = false;
  int historyOpened = 0;  // 1 once opened in this run
  std::shared_ptr<eng::Group> grp;
  std::shared_ptr<eng::Image> bg;
  std::shared_ptr<eng::Container> scrollView;
  std::shared_ptr<eng::Group> testiGrp;
  float dftY = 0;
  // Called when the panel opens and when it goes from shown to hidden.
  std::function<void()> onShowing, onHiding;

  static constexpr double kFadeMs = 400, kScrollMs = 500;

 private:
  void scroll(float step);
  void scrollTo(float y);
  void rebuildRows();
  Runtime& game_;
  std::shared_ptr<eng::Text> closeLabel_;
  bool scrollLock_ = false;
  float contentH_ = 0;  // height of the rows
};

}  // namespace vg
