// `conversationChoiceMng`: dialogue choice lists. A stack of dark rows in the middle of the
// screen; choosing one hides the list, speaks the row's answer and brings the list back without
// the row, or ends it and reports the row's text id. One list at a time.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

struct ChoiceEntry {
  int labelId = 0;
  std::optional<int> from, to;
  bool isExiter = false;
  bool keepMe = false;
  std::function<void(int labelId)> onClick;
};
using ChoiceList = std::vector<ChoiceEntry>;
// Entries from their JSON form ({labelId, from, to, isExiter, keepMe}); entries without a
// numeric labelId are skipped.
ChoiceList choicesFromJson(const eng::Json& list);

class ConversationChoiceMng {
 public:
  explicit ConversationChoiceMng(Runtime& game);
  ConversationChoiceMng(const ConversationChoiceMng&) = delete;
  ConversationChoiceMng& operator=(const ConversationChoiceMng&) = delete;

  // Builds and shows a list in parent; a list still open is removed first.
  void show(eng::Group& parent, const ChoiceList& choices, std::function<void(int labelId)> onEnded);
  void hide();
  // Pages of three entries plus exitChoice; cb gets the chosen id once exitChoice is chosen or
  // nothing remains (nothing at all for an empty list).
  void showAll(std::shared_ptr<ChoiceList> choices, std::function<void(std::optional<int>)> cb,
               ChoiceEntry exitChoice);
  void scrollUp() { scroll(-1); }
  void scrollDown() { scroll(1); }
  void pressButton();

  // The rows still offered, top first, and the highlight (0: none).
  std::vector<int> shownIds() const;
  int highlighted() const { return highlight_; }
  bool isVisible() const { return grp_ && grp_->isVisible; }

  bool isShowed = false;
  int count = 0;
  // The answer hook: speak from..to, then done (at once without from).
  std::function<void(std::optional<int> from, std::optional<int> to, std::function<void()> done)>
      onChoiceSelected;

  static constexpr double kLockMs = 250, kPageMs = 500;

 private:
  struct Row {
    ChoiceEntry entry;
    std::shared_ptr<eng::Group> grp;
    std::shared_ptr<eng::RectShape> bg;
    std::shared_ptr<eng::Text> label;
  };
  void choose(const std::shared_ptr<Row>& row);
  void scroll(int step);
  void paint(Row& row, bool highlight);
  void showPage(std::shared_ptr<ChoiceList> choices, std::function<void(std::optional<int>)> cb,
                ChoiceEntry exitChoice, std::optional<int> chosen);

  Runtime& game_;
  std::shared_ptr<eng::Group> grp_;
  std::vector<std::shared_ptr<Row>> rows_;
  std::function<void(int)> onEnded_;
  int highlight_ = 0;
  bool keyLock_ = false;
  std::optional<eng::TimerId> lockTimer_;
  unsigned listId_ = 0;
};

}  // namespace vg
