// `popUp`: the one modal popup (a darkened screen, a title, rows of texts, answer buttons or a text
// line, and a confirm and a close button) that takes the keys while open and gives them back.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/shared_state.hpp"
#include "game/foundation/ui_kit.hpp"

namespace vg {

class Foundation;
class Selettore;

// One row of a popup.
struct PopupRow {
  std::string text;
  std::optional<float> size;  // absent: the label's automatic size
  Action action;              // set: the row is an answer button of the popup's selector
  Json val;                   // copied onto the label's vars["val"]
  std::string align = "center";
  std::optional<float> width, height;
  std::optional<eng::Color> color;  // plain rows; (0.8, 0.75, 0.6) when absent
  std::string type;                 // "textBox": an editable text line
};

// A row of that text and font size; with an action it is an answer button.
inline PopupRow popupRow(std::string text, float size, Action action = {}) {
  PopupRow r;
  r.text = std::move(text);
  r.size = size;
  r.action = std::move(action);
  return r;
}

class PopUp {
 public:
  explicit PopUp(Foundation& game);
  ~PopUp();
  PopUp(const PopUp&) = delete;
  PopUp& operator=(const PopUp&) = delete;

  // Opens a popup; ignored while one is shown. width: min(400, screen width) - 20 when absent;
  // height: 180 when absent. confirmText "" gives no confirm button, absent text 231; closeText ""
  // no close button, absent text 232. horizontal: the selector moves with left and right.
  // Nothing is selected afterwards: callers preselect with buttons->scrollDown() or scrollUp().
  void show(std::optional<float> width, std::optional<float> height, const std::string& title,
            std::vector<PopupRow> rows, std::function<void()> onConfirm = {},
            std::optional<std::string> confirmText = std::nullopt,
            std::optional<std::string> closeText = std::nullopt, bool horizontal = false,
            std::function<void()> onClose = {});
  // Closes the popup and gives the keys back; nothing when none is shown.
  void hide();
  void toFront();
  // Replaces the text line's content (and `input`); the label follows 100 ms later.
  void setInput(const std::string& text);

  std::shared_ptr<eng::Group> grp;  // the popup's group while shown
  bool isShowed = false;
  std::shared_ptr<Selettore> buttons;  // the selector of the last popup shown; kept after hide
  std::string input;                   // the text line's content
  bool keepOpenOnConfirm = false;      // reset by hide
  bool keepOpenOnClose = false;        // kept by hide
  std::function<void()> onClosing;
  // The title's text id, for the state line: callers that know it set it after show.
  std::optional<int> titleId;

  // The title of the popup shown, "" when none (for the state line and tests).
  const std::string& title() const { return title_; }
  // The text line's label and the box the keyboard types into (null without a text line).
  const std::shared_ptr<eng::Text>& textBoxLabel() const { return boxLabel_; }
  bool textBoxFocused() const { return focused_; }
  // Gives the text line the keyboard focus (what a tap on it does).
  void focusTextBox();

 private:
  void addTextBox(eng::Text& label);
  void onTextInput(const eng::TextInputEvent& e);
  void syncTextBox();
  void endTextInput();

  Foundation& game_;
  std::string title_;
  KeyHandler prevHandler_;        // the key handler active when the popup opened
  std::uint64_t generation_ = 0;  // one per popup shown: late syncs of a closed popup write nothing
  std::shared_ptr<eng::Text> boxLabel_;
  std::string entry_;  // the text-entry box's text
  bool focused_ = false;
  eng::ListenerId textId_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // owner of the popup's timers
};

}  // namespace vg
