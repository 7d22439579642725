/*
 * Builds the decision panel from two stage groups, runs it on timers, keys and touches, and turns
 * one choice into a recorded outcome. show() reads the decision's row and fills keys_, texts_ and
 * bgs_ in step, so one index serves the three. A tap, a confirming key or the countdown's last
 * tick ends in take(), which marks the choice and, after a short delay, passes its text id to
 * record(); that stores the outcome, runs a callback and closes the panel. Positions count from 1,
 * the vectors from 0. Timer and touch callbacks hold a weak copy of alive_ and do nothing once
 * clear() has dropped it.
 */
#include "game/runtime/plot_twister.hpp"

#include <algorithm>

#include "game/runtime/context.hpp"

namespace vg {

namespace {

constexpr double kPlotJitterMs = 100;
constexpr double kPlotLockMs = 1500;
// Equals kPlotCountdownFrom ticks of 1000 ms, so the darkening and the shrinking bar end as the
// number reaches 0; change the two together.
constexpr double kPlotCountdownMs = 9000;
constexpr double kPlotTakeMs = 500;
constexpr int kPlotCountdownFrom = 9;
constexpr eng::Color kPlotRed{1, 0, 0, 1};
constexpr eng::Color kPlotQuiet{1, 1, 1, 0.8f};
constexpr eng::Color kPlotSelected{1, 0.8f, 0.2f, 1};

}  // namespace

PlotTwister::PlotTwister(Runtime& game) : game_(game) {}

// Timers are not stopped here: alive_ dies with the object, and their callbacks test it before
// touching this. The key listener captures a bare this without that test, so it has to be removed.
PlotTwister::~PlotTwister() {
  if (keyId_) game_.engine.events.key.remove(keyId_);
  if (back_) back_->removeSelf();
  if (front_) front_->removeSelf();
}

void PlotTwister::playEffect(const std::string& name) {
  if (auto* fx = game_.soundMng.effect(name)) fx->play();
}

void PlotTwister::show(const std::string& name, Callback goodCallback, Callback badCallback, bool noPanic) {
  if (isShowed) return;
  const Json& table = game_.gameSettings.decisions;
  const Json* row = table.is_object() && table.contains(name) ? &table[name] : nullptr;
  if (!row || !row->is_object() || !row->contains("keys") || !(*row)["keys"].is_array()) {
    game_.util.print("plotTwister: no decision called " + name);
    return;
  }
  auto& display = game_.engine.display;
  auto& util = game_.util;
  auto& tr = game_.engine.transitions;
  const auto& m = display.metrics;
  const float cx = m.centerX(), cy = m.centerY();

  keys_.clear();
  for (const auto& k : (*row)["keys"])
    if (k.is_number_integer()) keys_.push_back(k.get<int>());
  code_ = row->value("code", std::string());
  // The good choice is named by its text id, not by its position; record() compares it with the
  // chosen key. A missing or non-integer value becomes 0.
  goodOne_ =
      row->contains("goodOne") && (*row)["goodOne"].is_number_integer() ? (*row)["goodOne"].get<int>() : 0;
  good_ = std::move(goodCallback);
  bad_ = std::move(badCallback);
  selection_ = 0;
  isShowed = true;
  noPanic_ = noPanic;
  done_ = false;
  // take() refuses choices until lockTimer_ clears this after 1500 ms, so a key or tap already
  // under way cannot decide at once. Moving the selection is still possible meanwhile.
  locked_ = true;
  held_.clear();
  alive_ = std::make_shared<char>();
  std::weak_ptr<char> alive = alive_;
  playEffect("horror");

  back_ = display.newGroup(&display.stage());
  front_ = display.newGroup(&display.stage());
  jitter_ = 0;
  jitterStep_ = -1;
  // jitter_ runs -1, -2, -1, 0, 1, 2, 1, 0 and repeats. A fifth of it is added to the position at
  // each tick, and the eight values sum to 0, so the group sways between 0 and -0.8 and does not
  // drift away.
  jitterTimer_ = util.makeTimer(
      kPlotJitterMs,
      [this, alive] {
        if (alive.expired() || !back_) return;
        jitter_ += jitterStep_;
        if (jitter_ <= -2) jitterStep_ = 1;
        if (jitter_ >= 2) jitterStep_ = -1;
        back_->x += jitter_ / 5;
        back_->y += jitter_ / 5;
      },
      -1, alive);

  auto blocker = game_.uiKit.disableTapping(*back_);
  struct Stain {
    const char* path;
    float x, y;
    double delay;
  };
  // The stains fade in one after another, starting at 2, 4 and 6 seconds; one whose image cannot
  // be created is skipped.
  for (const Stain& s : {Stain{"lib/img/oggetti/sangue1.png", m.left() + 100, cy + 50, 2000},
                         Stain{"lib/img/oggetti/sangue2.png", m.right() - 100, cy - 50, 4000},
                         Stain{"lib/img/oggetti/sangue3.png", cx, cy - 50, 6000}}) {
    auto img = game_.imgLoader.createNewImage(s.path, s.x, s.y, back_.get());
    if (!img) continue;
    img->alpha = 0;
    eng::TweenParams p;
    p.set("alpha", 1);
    p.time = 1000;
    p.delay = s.delay;
    tr.to(img, std::move(p));
  }

  const int n = int(keys_.size());
  // Rows are 30 apart, starting one step below top. With three choices top is cy - 45 and the rows
  // sit at cy - 15, cy + 15 and cy + 45; the countdown goes above them at top - 30, the bar below
  // the last.
  const float top = cy - float(n) * 30 / 2;
  texts_.clear();
  bgs_.clear();
  for (int i = 1; i <= n; ++i) {
    const float y = top + 30 * float(i);
    auto bg = display.newRoundedRect(front_.get(), cx, y, std::min(350.0f, m.actualWidth - 20), 20, 1);
    bg->fill = eng::Paint::solid({0, 0, 0, 0.8f});
    bg->stroke = eng::Paint::solid(noPanic ? eng::Color{0.5f, 0.5f, 0.5f, 0.8f} : eng::Color{0.5f, 0, 0, 1});
    bg->strokeWidth = 2;
    TextOpts o;
    o.text = game_.txtMng.getStory(keys_[i - 1]);
    o.x = cx;
    o.y = y;
    o.width = std::min(310.0f, m.actualWidth - 60);
    o.height = 20;
    o.fontSize = 12;
    auto text = game_.utilText.createJustText(front_.get(), o);
    text->fill = eng::Paint::solid(noPanic ? kPlotQuiet : kPlotRed);
    text->touchListener = [this, alive, i](eng::TouchEvent& e) {
      if (!alive.expired() && e.phase == eng::TouchPhase::Ended) take(i);
      return true;
    };
    texts_.push_back(text);
    bgs_.push_back(bg);
  }

  if (noPanic) {
    blocker->alpha = 0.1f;
  } else {
    eng::TweenParams darken;
    darken.set("fill.a", 1);
    darken.time = kPlotCountdownMs;
    tr.to(blocker, std::move(darken));
    TextOpts o;
    o.text = std::to_string(kPlotCountdownFrom);
    o.x = cx;
    o.y = top - 30;
    o.fontSize = 50;
    o.align = "center";
    countdownLabel_ = game_.utilText.createJustText(front_.get(), o);
    countdownLabel_->fill = gradientPaint({1, 0.2f, 0.1f, 1}, {0.5f, 0, 0, 1}, eng::Paint::Direction::Down);
    countdown_ = kPlotCountdownFrom;
    // e.count runs from 1 to 9, so the label shows 8 down to 0. At 0 the id is cleared first, as
    // this was the timer's last tick, then the selected choice is taken, or a random one if none
    // was selected. The opening lock has ended long before.
    countdownTimer_ =
        util.makeTimer(1000, eng::Timers::Fn([this, alive, n](const eng::TimerEvent& e) {
                         if (alive.expired()) return;
                         countdown_ = kPlotCountdownFrom - e.count;
                         countdownLabel_->setText(std::to_string(countdown_));
                         if (countdown_ > 0) return;
                         countdownTimer_ = 0;
                         take(selection_ > 0 ? selection_ : int(game_.util.random(1, n, 1).front()));
                       }),
                       kPlotCountdownFrom, alive);
    if (auto veil = game_.imgLoader.createNewImage("lib/img/oggetti/buio.png", cx, cy, front_.get())) {
      veil->alpha = 0;
      eng::TweenParams p;
      p.set("alpha", 1);
      p.time = 10000;
      tr.to(veil, std::move(p));
    }
    if (auto bar = game_.imgLoader.createNewImage("lib/img/oggetti/panicBar.png", cx,
                                                  top + 30 * float(n) + 30, front_.get())) {
      eng::TweenParams p;
      p.set("width", 0);
      p.time = kPlotCountdownMs;
      tr.to(bar, std::move(p));
    }
  }

  keyId_ = game_.engine.events.key.add([this](const eng::KeyEvent& e) { onKey(e); });
  lockTimer_ = util.makeTimer(
      kPlotLockMs,
      [this, alive] {
        if (!alive.expired()) locked_ = false;
      },
      1, alive);
}

// Keeps held_ up to date from the event, then acts on the whole set of held keys. Up is tested
// before down, and both before confirming, so a held direction wins. Confirming needs a selection,
// which show() resets to 0.
void PlotTwister::onKey(const eng::KeyEvent& e) {
  // The pause keeps the panel as it is: keys meant for the settings panel choose nothing here.
  if (!isShowed || game_.util.isPaused) return;
  if (e.phase == eng::KeyPhase::Down)
    held_.insert(e.keyName);
  else if (e.phase == eng::KeyPhase::Up)
    held_.erase(e.keyName);
  const auto& km = game_.util.dftKeyboard;
  auto held = [&](const std::string& key) { return !key.empty() && held_.count(key) > 0; };
  auto heldAction = [&](const char* action) { return held(keyFor(km, action)); };
  if (heldAction("up") || heldAction("ww")) {
    select(-1);
  } else if (heldAction("down") || heldAction("ss")) {
    select(1);
  } else if (selection_ > 0 &&
             (heldAction("ee") || held("enter") || held(inputFor(game_.controllerAdapter.dftMap, "ee")))) {
    take(selection_);
  }
}

// Moves the highlight and wraps at both ends. With three choices, going up from 1 gives (1 - 1 - 1
// + 3) % 3 + 1 = 3. With nothing selected, down starts at the first choice and up at the last.
void PlotTwister::select(int d) {
  const int n = int(texts_.size());
  if (n == 0) return;
  if (selection_ == 0)
    selection_ = d < 0 ? n : 1;
  else
    selection_ = (selection_ - 1 + d + n) % n + 1;
  for (auto& t : texts_) t->fill = eng::Paint::solid(noPanic_ ? kPlotQuiet : kPlotRed);
  texts_[selection_ - 1]->fill = eng::Paint::solid(kPlotSelected);
}

// Accepts one choice per opening. The panel stays open for another 500 ms to show the mark, so
// done_ is what turns away a second tap or key in that time; stopping the countdown keeps it from
// choosing as well.
void PlotTwister::take(int position) {
  if (!isShowed || locked_ || position < 1 || position > int(keys_.size())) return;
  game_.util.stopTimer(countdownTimer_);
  countdownTimer_ = 0;
  if (done_) return;
  done_ = true;
  eng::TweenParams p;
  p.set("fill.r", 0.25f).set("fill.g", 0).set("fill.b", 0);
  p.time = 100;
  game_.engine.transitions.to(bgs_[position - 1], std::move(p));
  playEffect("jumpscare4");
  if (auto room = game_.baseSceneHelper.room()) room->vibra(5);
  const int textId = keys_[position - 1];
  std::weak_ptr<char> alive = alive_;
  takeTimer_ = game_.util.makeTimer(
      kPlotTakeMs,
      [this, alive, textId] {
        if (!alive.expired()) record(textId);
      },
      1, alive);
}

// Keeps one entry per code: a decision taken again overwrites its old outcome instead of adding
// another. The list is a copy, so it is written back before the callbacks run, and they already
// see the new result.
void PlotTwister::record(int textId) {
  const bool good = textId == goodOne_;
  Json list = getDecisions();
  Json* entry = nullptr;
  for (auto& e : list)
    if (e.is_object() && e.value("code", std::string()) == code_) entry = &e;
  if (entry)
    (*entry)["goodOne"] = good;
  else
    list.push_back({{"code", code_}, {"goodOne", good}});
  game_.gameProgress.progress["decisionsTaken"] = std::move(list);
  // Local copies, because a callback may close the panel, and clear() empties good_ and bad_ while
  // the function would still be running.
  auto goodCb = good_;
  auto badCb = bad_;
  if (good) {
    if (goodCb) goodCb(textId);
  } else if (badCb) {
    badCb(textId);
  }
  destroy();
}

// Puts the panel back to its closed state. Zeroed ids can be stopped again without reaching an old
// timer, and dropping alive_ last disarms callbacks still holding the token.
void PlotTwister::clear() {
  if (keyId_) game_.engine.events.key.remove(keyId_);
  keyId_ = 0;
  auto& util = game_.util;
  for (auto* t : {&jitterTimer_, &countdownTimer_, &lockTimer_, &takeTimer_}) {
    util.stopTimer(*t);
    *t = 0;
  }
  if (back_) back_->removeSelf();
  if (front_) front_->removeSelf();
  back_.reset();
  front_.reset();
  countdownLabel_.reset();
  texts_.clear();
  bgs_.clear();
  held_.clear();
  good_ = bad_ = {};
  isShowed = false;
  alive_.reset();
}

// Returns early when the panel is closed, so the call at the end of record() does nothing if the
// callback has already closed it.
void PlotTwister::destroy() {
  if (!isShowed) return;
  clear();
  playEffect("jumpscare8");
  if (auto* fx = game_.soundMng.effect("horror")) fx->fadeOut(100);
}

void PlotTwister::reset() {
  if (isShowed) clear();
}

// Returns a copy; changes to it reach the progress record only when written back, as record()
// does.
Json PlotTwister::getDecisions() const {
  Json d = game_.gameProgress.getVar("decisionsTaken");
  return d.is_array() ? d : Json::array();
}

bool PlotTwister::wasGoodDecision(const std::string& code) const {
  const Json list = getDecisions();
  for (const auto& e : list)
    if (e.is_object() && e.value("code", std::string()) == code && e.contains("goodOne") &&
        e["goodOne"].is_boolean())
      return e["goodOne"].get<bool>();
  return true;
}

// Decisions not yet taken count as good. With 10 rows in the table and two recorded as bad, the
// result is 8.
int PlotTwister::getGoodChoicesCount() const {
  const Json& table = game_.gameSettings.decisions;
  int count = table.is_object() ? int(table.size()) : 0;
  for (const auto& e : getDecisions())
    if (e.is_object() && e.contains("goodOne") && e["goodOne"] == false) --count;
  return count;
}

}  // namespace vg
