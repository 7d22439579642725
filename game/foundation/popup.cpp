/*
 * Builds a modal popup from a title, rows and up to two buttons, and takes over the menu key
 * handler while it is open. Showing it creates a fresh display group and saves the previous
 * handler; hiding it removes the group and puts that handler back. Typed text collects in one
 * string, which is copied to the public input at once and to the visible label after a short
 * delay.
 */
#include "game/foundation/popup.hpp"

#include <algorithm>

#include "game/foundation/context.hpp"
#include "game/foundation/selettore.hpp"

namespace vg {

namespace {

constexpr eng::Color kPopupTitleColor{1, 0.75f, 0.6f, 1};
constexpr eng::Color kPopupRowColor{0.8f, 0.75f, 0.6f, 1};
constexpr double kPopupSyncMs = 100;
constexpr float kPopupTextBoxHeight = 40;

// Removes one whole UTF-8 character, not one byte. Continuation bytes have the form 10xxxxxx, so
// the index steps back over them to the lead byte: for "é" (C3 A9) it passes A9, stops at C3 and
// erases both.
void popupEraseLastChar(std::string& s) {
  if (s.empty()) return;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

PopUp::PopUp(Foundation& game) : game_(game) {}

PopUp::~PopUp() {
  if (textId_) game_.engine.events.textInput.remove(textId_);
  if (grp) grp->removeSelf();
}

void PopUp::show(std::optional<float> width, std::optional<float> height, const std::string& title,
                 std::vector<PopupRow> rows, std::function<void()> onConfirm,
                 std::optional<std::string> confirmText, std::optional<std::string> closeText,
                 bool horizontal, std::function<void()> onClose) {
  // A call while the popup is open is ignored as a whole, and its rows and callbacks are dropped.
  if (isShowed) return;
  auto& display = game_.engine.display;
  const auto& m = display.metrics;
  auto& ui = game_.uiKit;
  // On a screen 320 wide the default is 300; from 400 upwards it stays at 380.
  const float w = width.value_or(std::min(400.0f, m.actualWidth) - 20);
  const float h = height.value_or(180);
  const float cx = m.centerX(), cy = m.centerY();

  // Marks delayed label updates of an earlier popup as outdated.
  ++generation_;
  isShowed = true;
  titleId.reset();
  title_ = title;
  boxLabel_.reset();
  entry_.clear();
  focused_ = false;
  grp = display.newGroup(&display.stage());
  std::vector<eng::ObjPtr> list;

  // The box itself stays invisible: its blocker darkens the whole screen and takes every touch.
  auto box = ui.creaBg(*grp, cx, cy, w, h);
  box->alpha = 0;
  if (auto blocker = box->actionsBlocker.lock()) blocker->alpha = 0.9f;

  auto titleLabel = ui.createResizedLabel(grp.get(), title, cx, cy - h / 2 + 10, "center", 12, {}, w);
  titleLabel->fill = eng::Paint::solid(kPopupTitleColor);

  float y = titleLabel->y + titleLabel->height + 15;
  for (auto& row : rows) {
    const bool isTextBox = row.type == "textBox";
    float bw = w - 20, bh = 0;
    if (isTextBox) bh = kPopupTextBoxHeight;
    if (row.action) bw = 0;  // as wide as its text
    if (row.width) bw = *row.width;
    if (row.height) bh = *row.height;
    auto label = ui.createResizedLabel(grp.get(), row.text, cx, y, row.align, row.size, row.action, bw, bh);
    if (row.action) {
      list.push_back(label);
    } else {
      label->fill = eng::Paint::solid(row.color.value_or(kPopupRowColor));
    }
    label->vars["val"] = row.val;
    // Each row starts 5 below the bottom of the one before, using the label's measured height.
    y = label->y + label->height + 5;
    if (isTextBox) addTextBox(*label);
  }

  // An absent text falls back to the story text, while an empty string leaves the button out.
  const std::string confirm = confirmText.value_or(game_.txtMng.getStory(231));
  const std::string close = closeText.value_or(game_.txtMng.getStory(232));
  const float by = cy + h / 2 - 20;
  std::shared_ptr<eng::Text> confirmButton, closeButton;
  if (!confirm.empty()) {
    confirmButton =
        ui.createResizedLabel(grp.get(), confirm, cx, by, "center", 12, [this, onConfirm](const Json&) {
          // Closed first, so the callback may open the next popup at once.
          if (!keepOpenOnConfirm) hide();
          if (onConfirm) onConfirm();
        });
    list.push_back(confirmButton);
  }
  if (!close.empty()) {
    closeButton = ui.createResizedLabel(grp.get(), close, cx, by, "center", 12, [this, onClose](const Json&) {
      if (!keepOpenOnClose) hide();
      if (onClose) onClose();
    });
    list.push_back(closeButton);
  }
  // A single button stays centred. With two, the anchor terms place the outer edges 20 inside the
  // box: with cx 240, w 380, a width of 60 and anchors of 0.5, confirm gets x 380 and close gets x
  // 100.
  if (confirmButton && closeButton) {
    confirmButton->x = cx + w / 2 - 20 - (1 - confirmButton->anchorX) * confirmButton->width;
    closeButton->x = cx - w / 2 + 20 + closeButton->anchorX * closeButton->width;
  }

  buttons = creaSelettoreTastiera(game_, std::move(list), horizontal, true);
  // Must be read before the assignment below replaces it, since hide restores this handler.
  prevHandler_ = game_.util.onKeyForCurrentMenu;
  // Held weakly, so the key handler does not keep the selector alive.
  std::weak_ptr<Selettore> sel = buttons;
  game_.util.onKeyForCurrentMenu = [this, sel](const eng::KeyEvent& e) {
    // Keys typed into the text line are text, not commands.
    if (focused_) return;
    if (auto s = sel.lock()) s->onKeyPresssing(e);
  };
}

void PopUp::addTextBox(eng::Text& label) {
  auto& display = game_.engine.display;
  auto rect = display.newRect(grp.get(), label.x, label.y + kPopupTextBoxHeight / 2, label.width,
                              kPopupTextBoxHeight);
  rect->alpha = 0.9f;
  rect->fill = eng::Paint::solid({0.2f, 0.2f, 0.2f, 1});
  rect->stroke = eng::Paint::solid({0.5f, 0.5f, 0.5f, 1});
  rect->strokeWidth = 2;
  rect->name = "textBox";
  // The rectangle was added after the label and would otherwise cover its text.
  grp->toFront(&label);
  label.boxHeight = kPopupTextBoxHeight;
  label.remeasure();
  label.height = kPopupTextBoxHeight;
  boxLabel_ = std::static_pointer_cast<eng::Text>(label.shared_from_this());
  rect->touchListener = [this](eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) focusTextBox();
    return true;
  };
  // One listener serves the popup; hide sets the id back to 0 so that the next text box registers
  // again.
  if (!textId_)
    textId_ = game_.engine.events.textInput.add([this](const eng::TextInputEvent& e) { onTextInput(e); });
  syncTextBox();
}

void PopUp::focusTextBox() {
  if (!boxLabel_ || !isShowed) return;
  focused_ = true;
  game_.engine.platform().startTextInput();
}

void PopUp::endTextInput() {
  // Stops platform text input only if this popup started it.
  if (!focused_) return;
  focused_ = false;
  game_.engine.platform().stopTextInput();
}

void PopUp::onTextInput(const eng::TextInputEvent& e) {
  if (!isShowed || !boxLabel_ || !focused_) return;
  if (e.backspace) popupEraseLastChar(entry_);
  entry_ += e.text;
  // Submitting ends typing but leaves the popup open, and menu keys work again from here on.
  if (e.submit) endTextInput();
  syncTextBox();
}

// Updates input immediately, so a confirm callback does not wait for the label. The timer reads
// entry_ when it fires, so after quick typing even an early timer writes the newest text.
void PopUp::syncTextBox() {
  input = entry_;
  std::weak_ptr<eng::Text> label = boxLabel_;
  const std::uint64_t gen = generation_;
  game_.engine.timers.performWithDelay(
      kPopupSyncMs,
      [this, label, gen](const eng::TimerEvent&) {
        // Only into the popup that asked: a popup opened since then keeps its own text.
        if (!isShowed || gen != generation_) return;
        if (auto l = label.lock()) {
          l->setText(entry_);
          // Keeps the label at least as tall as its box after the text changes.
          l->height = std::max(l->height, kPopupTextBoxHeight);
        }
      },
      1, {}, alive_);
}

// Since show clears entry_, text meant to prefill a text box has to be set after show.
void PopUp::setInput(const std::string& text) {
  entry_ = text;
  if (boxLabel_ && isShowed) {
    syncTextBox();
  } else {
    input = text;
  }
}

void PopUp::hide() {
  // Without this check a second call would install the already emptied prevHandler_ as the menu's
  // key handler.
  if (!isShowed) return;
  game_.util.onKeyForCurrentMenu = std::move(prevHandler_);
  prevHandler_ = {};
  endTextInput();
  if (textId_) {
    game_.engine.events.textInput.remove(textId_);
    textId_ = 0;
  }
  if (grp) grp->removeSelf();
  grp.reset();
  boxLabel_.reset();
  title_.clear();
  titleId.reset();
  isShowed = false;
  keepOpenOnConfirm = false;
  // Runs last, when the popup already counts as closed, so the callback can call show again.
  if (onClosing) onClosing();
}

void PopUp::toFront() {
  if (!grp) return;
  if (auto* p = grp->parent()) p->toFront(grp.get());
}

}  // namespace vg
