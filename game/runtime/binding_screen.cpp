/*
 * Lets the player rebind ten actions one row at a time, from the keyboard or a controller. show
 * copies the current map into work_ and, after a fade-in, attaches the listeners; onKey and onAxis
 * reduce input to a name for released, which accepts or refuses it. Accepting writes to work_ and
 * moves on after a short pause, and the last row saves. The live map changes only in save, so
 * leaving early discards the edits. Tweens and the timer hold the alive_ token, which hide drops
 * so that late callbacks do nothing.
 */
#include "game/runtime/binding_screen.hpp"

#include <algorithm>

#include "game/runtime/context.hpp"

namespace vg {

namespace {

// How long input is ignored after an accepted row.
constexpr double kBindingStepMs = 250;
// A stick must pass this value in either direction; exactly 0.6 does not count.
constexpr float kBindingStickPush = 0.6f;
constexpr eng::Color kBindingNormal{0.8f, 0.75f, 0.6f, 1};
constexpr eng::Color kBindingPrompt{0.1f, 0.6f, 0.2f, 1};
constexpr eng::Color kBindingRefused{1, 0.25f, 0.25f, 1};

struct BindingRowName {
  TextId id;
  const char* keyboardHint;  // after the name, keyboard screen only
};
// Must keep the order and length of actions(), because show() reads both with the same index.
constexpr BindingRowName kBindingRowNames[] = {{6115, ""}, {6116, ""},        {6117, ""}, {6118, ""},
                                               {6112, ""}, {704, " (ENTER)"}, {705, ""},  {706, ""},
                                               {707, ""},  {151, " (Esc)"}};

bool bindingIsArrow(const std::string& name) {
  return name == "up" || name == "down" || name == "left" || name == "right";
}

// The arrow that moves like a movement action, "" for the other actions.
std::string bindingArrowTwin(const std::string& action) {
  if (action == "ww") return "up";
  if (action == "ss") return "down";
  if (action == "aa") return "left";
  if (action == "dd") return "right";
  return "";
}

void bindingPaint(eng::DisplayObject& o, eng::Color c) { o.fill = eng::Paint::solid(c); }

}  // namespace

// This order is also the order of the prompts; row_ - 1 indexes it.
const std::vector<std::string>& BindingScreen::actions() {
  static const std::vector<std::string> kActions = {"ww", "ss", "aa", "dd", "leftShift",
                                                    "ee", "ii", "ff", "hh", "oo"};
  return kActions;
}

BindingScreen::BindingScreen(Runtime& game, Kind k) : kind(k), game_(game) {}

// Pending tweens and timers need no cancelling here: alive_ dies with the object and their
// callbacks test it first.
BindingScreen::~BindingScreen() { removeListeners(); }

std::string BindingScreen::shown(const std::string& name) const {
  return kind == Kind::Controller ? ControllerAdapter::displayName(name) : name;
}

// Does nothing while the screen is up, including during its fade-out, since isShowed is cleared
// only in hide().
void BindingScreen::show(eng::Group& parent) {
  if (isShowed) return;
  auto& display = game_.engine.display;
  auto& ui = game_.uiKit;
  auto& txt = game_.txtMng;
  const auto& m = display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  isShowed = true;
  configuring_ = true;
  busy_ = false;
  lastDown_.clear();
  // A fresh token for each opening, so callbacks left from an earlier one stay expired.
  alive_ = std::make_shared<char>();
  game_.controllerAdapter.isConfiguring = true;
  work_ = kind == Kind::Keyboard ? keyMapToJson(game_.util.dftKeyboard)
                                 : ControllerAdapter::mapToJson(game_.controllerAdapter.dftMap);

  grp_ = display.newGroup(&parent);
  ui.disableTapping(*grp_)->alpha = 0.1f;
  if (auto bg = game_.imgLoader.createNewImage("lib/img/scenes/menu/bgPopup.png", cx, cy, grp_.get()))
    bindingPaint(*bg, {0.5f, 0.5f, 0.5f, 1});
  bindingPaint(*display.newRect(grp_.get(), cx, cy, 320, 120), {0, 0, 0, 1});
  title_ = ui.createResizedLabel(grp_.get(), std::string(), cx, cy - 90, "center", 7, {}, 300);

  const float lift = game_.util.isAndroid ? 6.6f : 4.4f;
  values_.clear();
  const auto& acts = actions();
  for (std::size_t i = 0; i < acts.size(); ++i) {
    // The first row sits 35 below the title and the others follow 12 apart, so the tenth is at
    // 143.
    const float frameY = title_->y + 23 + 12 * float(i + 1);
    auto frame = display.newRect(grp_.get(), cx, frameY, 321, 11);
    frame->fill = eng::Paint::none();
    frame->stroke = eng::Paint::solid({0.25f, 0.25f, 0.25f, 1});
    frame->strokeWidth = 1;
    std::string name = txt.getStory(kBindingRowNames[i].id);
    if (kind == Kind::Keyboard) name += kBindingRowNames[i].keyboardHint;
    ui.createResizedLabel(grp_.get(), name, cx, frameY - lift, "left", 7, {}, 300);
    // An action missing from the map, or bound to something other than a string, is shown from an
    // empty name.
    const Json& v = work_.contains(acts[i]) ? work_[acts[i]] : Json();
    auto value = ui.createResizedLabel(grp_.get(), shown(v.is_string() ? v.get<std::string>() : ""), cx,
                                       frameY - lift, "right", 7, {}, 300);
    bindingPaint(*value, kBindingNormal);
    values_.push_back(value);
  }
  ui.createResizedLabel(grp_.get(), txt.getStory(232), cx, cy + 70, "center", 10,
                        [this](const Json&) { close(); });

  // Rows count from 1, so vectors are read at row_ - 1.
  row_ = 1;
  prompt();
  grp_->alpha = 0;
  eng::TweenParams p;
  p.set("alpha", 1);
  std::weak_ptr<char> alive = alive_;
  p.onComplete = [this, alive] {
    // Listeners are attached only once the fade-in ends, so input during it binds nothing. The
    // keyId_ test prevents a second registration.
    if (alive.expired() || keyId_) return;
    auto& ev = game_.engine.events;
    keyId_ = ev.key.add([this](const eng::KeyEvent& e) { onKey(e); });
    if (kind == Kind::Controller) axisId_ = ev.axis.add([this](const eng::AxisEvent& e) { onAxis(e); });
  };
  game_.engine.transitions.to(grp_, std::move(p));
}

std::string BindingScreen::titleText() const { return title_ ? title_->text() : ""; }

std::shared_ptr<eng::Text> BindingScreen::valueLabel(int row) const {
  return row >= 1 && row <= int(values_.size()) ? values_[row - 1] : nullptr;
}

void BindingScreen::prompt() {
  const std::string prefix = game_.txtMng.getStory(kind == Kind::Keyboard ? 6113 : 6110) + ": ";
  title_->setText(prefix + game_.txtMng.getStory(6114));
  bindingPaint(*title_, kBindingPrompt);
  bindingPaint(*values_[row_ - 1], kBindingPrompt);
}

// The keyboard screen takes only legit keyboard keys; the controller screen takes controller keys
// plus escape, so it can be left from a keyboard.
void BindingScreen::onKey(const eng::KeyEvent& e) {
  if (!configuring_ || busy_) return;
  if (kind == Kind::Keyboard) {
    if (!ControllerAdapter::isKeyboardKey(e) || !game_.controllerAdapter.isKeyLegit(e)) return;
  } else if (!ControllerAdapter::isControllerKey(e) && e.keyName != "escape") {
    return;
  }
  // A name counts on release, and only if its press was the last one seen here. Down A, down B, up
  // A is ignored; up B is taken. A key already held when the listeners start is ignored too.
  if (e.phase == eng::KeyPhase::Down) {
    lastDown_ = e.keyName;
  } else if (e.phase == eng::KeyPhase::Up && e.keyName == lastDown_) {
    lastDown_.clear();
    released(e.keyName);
  }
}

// The sign becomes part of the name: an axis at -0.8 gives its name followed by "-". There is no
// release to wait for, so the push counts at once, and busy_ swallows the further events it sends
// during the pause.
void BindingScreen::onAxis(const eng::AxisEvent& e) {
  if (!configuring_ || busy_) return;
  if (e.device == "keyboard" || e.device == "touchscreen") return;
  std::string name;
  if (e.value > kBindingStickPush)
    name = e.axis + "+";
  else if (e.value < -kBindingStickPush)
    name = e.axis + "-";
  if (name.empty() || !ControllerAdapter::isDirectionName(name)) return;
  released(name);
}

void BindingScreen::released(const std::string& name) {
  // Escape shows the refusal and fades out without saving.
  if (name == "escape") {
    refuse(name);
    close();
  } else if (refused(name)) {
    refuse(name);
  } else {
    accept(name);
  }
}

bool BindingScreen::refused(const std::string& name) const {
  if (name == "enter" || name == "space" || name == "escape") return true;
  const auto& acts = actions();
  const std::string& action = acts[row_ - 1];
  // Selectors in arrow mode test the arrows before the act key: an act key on an arrow never presses.
  if (action == "ee" && bindingIsArrow(name)) return true;
  // Only rows already answered are compared, by their displayed text. On row 3 the key of row 1 is
  // refused, while one now on row 7 passes, because row 7 is still to be asked.
  for (int i = 0; i + 1 < row_; ++i)
    if (values_[i]->text() == shown(name)) return true;
  // A key held by an action this pass leaves alone (zz, the arrows) would do two things at once.
  for (const auto& [other, v] : work_.items()) {
    if (std::find(acts.begin(), acts.end(), other) != acts.end()) continue;
    // A movement action may share the key of its own arrow, since both move the same way: ww may
    // take the key of "up", but ss may not.
    if (other == bindingArrowTwin(action)) continue;
    if (v.is_string() && v.get<std::string>() == name) return true;
  }
  return false;
}

// Changes only the display. work_ and row_ stay as they are, so the same row waits for another
// try.
void BindingScreen::refuse(const std::string& name) {
  const std::string prefix = game_.txtMng.getStory(kind == Kind::Keyboard ? 6113 : 6110) + ": ";
  title_->setText(prefix + game_.txtMng.getStory(6111) + " (\"" + upperCase(shown(name)) + "\")");
  bindingPaint(*title_, kBindingRefused);
  auto& value = values_[row_ - 1];
  value->setText(shown(name));
  bindingPaint(*value, kBindingRefused);
}

// busy_ is set first and holds off input until the timer moves to the next row. After the last row
// it stays set until hide(), as the screen is closing.
void BindingScreen::accept(const std::string& name) {
  busy_ = true;
  auto& value = values_[row_ - 1];
  value->setText(shown(name));
  bindingPaint(*value, kBindingNormal);
  work_[actions()[row_ - 1]] = name;
  if (row_ == int(actions().size())) {
    save();
    close();
    return;
  }
  std::weak_ptr<char> alive = alive_;
  stepTimer_ = game_.util.makeTimer(
      kBindingStepMs,
      [this, alive] {
        if (alive.expired() || !configuring_) return;
        busy_ = false;
        ++row_;
        prompt();
      },
      1, alive);
}

// The settings are written from the live map rather than from work_, so what is stored matches
// what is in use. If keyMapFromJson yields nothing, the previous keyboard map stays and is stored
// again.
void BindingScreen::save() {
  auto& gp = game_.gameProgress;
  if (kind == Kind::Keyboard) {
    if (auto map = keyMapFromJson(work_)) game_.util.dftKeyboard.swap(*map);
    gp.settings["keyboardConfig"] = keyMapToJson(game_.util.dftKeyboard);
  } else {
    auto& adapter = game_.controllerAdapter;
    adapter.dftMap = ControllerAdapter::sanitizeMap(work_);
    gp.settings["controllerConfig"] = ControllerAdapter::mapToJson(adapter.dftMap);
    gp.settings["isControllerConfirmed"] = true;
  }
  gp.saveSettings();
}

void BindingScreen::close() {
  if (!configuring_) return;
  // Cleared before the fade so that no input is taken during it; the group itself is removed by
  // hide() at the end.
  configuring_ = false;
  game_.controllerAdapter.isConfiguring = false;
  eng::TweenParams p;
  p.set("alpha", 0);
  std::weak_ptr<char> alive = alive_;
  p.onComplete = [this, alive] {
    if (!alive.expired()) hide();
  };
  game_.engine.transitions.to(grp_, std::move(p));
}

// An id of 0 means not registered, so repeated calls are harmless.
void BindingScreen::removeListeners() {
  auto& ev = game_.engine.events;
  if (keyId_) ev.key.remove(keyId_);
  if (axisId_) ev.axis.remove(axisId_);
  keyId_ = axisId_ = 0;
}

// Can also be called without close(), even in the middle of a fade or the pause between rows: the
// timer is stopped and the token dropped, so nothing pending touches the cleared labels.
void BindingScreen::hide() {
  if (!isShowed) return;
  removeListeners();
  game_.util.stopTimer(stepTimer_);
  stepTimer_ = 0;
  if (grp_) grp_->removeSelf();
  grp_.reset();
  title_.reset();
  values_.clear();
  isShowed = false;
  configuring_ = busy_ = false;
  game_.controllerAdapter.isConfiguring = false;
  alive_.reset();
}

}  // namespace vg
