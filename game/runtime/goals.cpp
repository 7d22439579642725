/*
 * Keeps the goals as a Json array in the game's progress and shows them in a panel. add and
 * setDone edit that array and, on a real change, StatusChanged raises a toast in the current room;
 * show rebuilds its rows from the array through entries, so the panel keeps no copy of its own.
 * init and free bracket a room. show saves and replaces util.onKeyForCurrentMenu and starts a
 * cinematic, hide ends that cinematic, and exit hides the panel and puts the saved handler back.
 */
#include "game/runtime/goals.hpp"

#include "game/foundation/selettore.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

constexpr const char* kGoalsBg = "lib/img/oggetti/obiettivi.png";
constexpr const char* kGoalsTick = "lib/img/oggetti/spunta.png";
constexpr std::int64_t kGoalsExitText = 228;
constexpr eng::Color kGoalsDoneGrey{0.52f, 0.52f, 0.52f, 1};

// Makes sure there is an array to edit: a missing goals entry, or one of another type, becomes an
// empty array inside progress itself. entries uses find instead, so reading never changes the
// progress.
Json& goalsList(Json& progress) {
  auto& g = progress["goals"];
  if (!g.is_array()) g = Json::array();
  return g;
}

// An entry with no numeric id counts as id 0.
std::int64_t goalsEntryId(const Json& e) {
  auto it = e.find("id");
  return it != e.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}

// Accepts a number or a boolean; a missing field means not done, which is how add leaves a new
// goal.
bool goalsEntryDone(const Json& e) {
  auto it = e.find("done");
  return it != e.end() &&
         ((it->is_number() && it->get<double>() != 0) || (it->is_boolean() && it->get<bool>()));
}

}  // namespace

Goals::Goals(Runtime& game) : game_(game) {}

std::vector<GoalEntry> Goals::entries() const {
  std::vector<GoalEntry> out;
  const auto& p = game_.gameProgress.progress;
  auto g = p.find("goals");
  if (g == p.end() || !g->is_array()) return out;
  for (const auto& e : *g)
    if (e.is_object()) out.push_back({goalsEntryId(e), goalsEntryDone(e)});
  return out;
}

void Goals::add(std::int64_t textId) {
  auto& list = goalsList(game_.gameProgress.progress);
  // A goal already listed, done or not, is neither added again nor announced again.
  for (const auto& e : list)
    if (e.is_object() && goalsEntryId(e) == textId) return;
  list.push_back(Json{{"id", textId}});
  StatusChanged(textId, false);
}

void Goals::setDone(std::int64_t textId) {
  auto& list = goalsList(game_.gameProgress.progress);
  bool changed = false;
  for (auto& e : list) {
    // Entries already done are skipped, so a second call for the same goal raises no second toast.
    if (!e.is_object() || goalsEntryId(e) != textId || goalsEntryDone(e)) continue;
    e["done"] = 1;
    changed = true;
  }
  if (changed) StatusChanged(textId, true);
}

void Goals::StatusChanged(std::int64_t textId, bool done) {
  // Without a room the list has still changed; only the toast is left out.
  if (!room_ || !room_->mainFrame) return;
  auto& d = game_.engine.display;
  auto& tr = game_.engine.transitions;
  const auto& m = d.metrics;
  auto toast = d.newGroup(room_->mainFrame.get());
  toast->name = "goalToast";
  toast->x = -50;
  toast->y = m.centerY() + 80;
  TextOpts o;
  o.text = game_.txtMng.getStory(kTitle) + ": " + game_.txtMng.getStory(textId);
  o.x = m.centerX() - 80;
  o.fontSize = 10;
  o.width = 260;
  auto text = game_.utilText.createJustText(toast.get(), o);
  text->anchorX = text->anchorY = 0;
  if (done) {
    eng::TweenParams c;
    c.delay = 1500;
    c.set("fill.r", 0.3f).set("fill.g", 0.35f).set("fill.b", 0.21f).set("fill.a", 0.8f);
    // The room may be torn down before the delay ends, so the callback holds the toast weakly and
    // checks that it is still on display.
    std::weak_ptr<eng::Group> weak = toast;
    const float tickX = m.centerX() - 88, tickY = text->y + 8;
    c.onComplete = [g = &game_, weak, tickX, tickY] {
      auto t = weak.lock();
      if (!t || t->isRemoved()) return;
      auto tick = g->imgLoader.createNewImage(kGoalsTick, tickX, tickY, t.get(), true);
      tick->xScale = tick->yScale = 0.05f;
      eng::TweenParams pulse;
      pulse.easing = eng::Easing::ContinuousLoop;
      pulse.set("xScale", 0.06f).set("yScale", 0.06f);
      g->engine.transitions.to(tick, std::move(pulse));
    };
    tr.to(text, std::move(c));
  }
  // Two tweens share the toast: it drifts up 20 from 2.5 s to 7 s, while the fade starts at 3.5 s.
  eng::TweenParams up;
  up.time = 4500;
  up.delay = 2500;
  up.delta = true;
  up.set("y", -20);
  tr.to(toast, std::move(up));
  eng::TweenParams out;
  out.delay = 3500;
  out.set("alpha", 0);
  tr.to(toast, std::move(out));
}

void Goals::init(Room& room) {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  room_ = &room;
  isInit = true;
  isShowed = false;
  // The panel goes beside mainFrame, in its parent, rather than inside it, with the stage as the
  // fallback.
  eng::Group* parent = room.mainFrame && room.mainFrame->parent() ? room.mainFrame->parent() : &d.stage();
  grp = d.newGroup(parent);
  grp->name = "goals";
  dftY_ = grp->y;
  bg_ = game_.imgLoader.createNewImage(kGoalsBg, m.centerX(), m.centerY(), grp.get(), true);
  // Placed from the height of bg_, so the background has to be created first.
  title_ = game_.uiKit.createResizedLabel(grp.get(), game_.txtMng.getStory(kTitle), m.centerX(),
                                          m.centerY() - bg_->height / 2 + 20, "left", 12);
  title_->fill = eng::Paint::solid({1, 0.75f, 0.6f, 1});
  exitLabel_ = game_.uiKit.exitPuzzleButton(grp.get(), [this](const Json&) { exit(); });
  selector_ = creaSelettoreTastiera(game_, {exitLabel_});
  grp->alpha = 0;
  parent->toFront(grp.get());
}

void Goals::free() {
  if (grp) grp->removeSelf();
  grp.reset();
  bg_.reset();
  title_.reset();
  exitLabel_.reset();
  testiGrp_.reset();
  selector_.reset();
  oldOnKeyForCurrentMenu = nullptr;
  isInit = false;
  isShowed = false;
  room_ = nullptr;
}

void Goals::show() {
  // Showing an open panel again would save the panel's own key handler as the old one, and exit
  // could no longer restore the earlier handler.
  if (isShowed || !isInit || !grp) return;
  auto& util = game_.util;
  if (room_) room_->startCinematicAndPause();
  title_->setText(game_.txtMng.getStory(kTitle));
  exitLabel_->setText(game_.txtMng.getStory(kGoalsExitText));
  exitLabel_->fill = eng::Paint::solid({0.9f, 0.7f, 0.2f, 1});
  oldOnKeyForCurrentMenu = util.onKeyForCurrentMenu;
  // The key press that opened the panel reaches the key slot too, after the on-screen buttons saw
  // it: the panel only listens from the next frame, or that press would take its exit at once.
  openedFrame_ = game_.engine.frames();
  // Weak, so a handler left in util after free finds no selector and does nothing.
  std::weak_ptr<Selettore> sel = selector_;
  util.onKeyForCurrentMenu = [this, sel](const eng::KeyEvent& e) {
    if (game_.engine.frames() == openedFrame_) return;
    if (auto s = sel.lock()) s->onKeyPresssing(e);
  };
  selector_->scrollDown();
  auto& tr = game_.engine.transitions;
  // A fade started by hide may still be running towards alpha 0.
  tr.cancel(grp.get());
  eng::TweenParams p;
  p.time = kFadeMs;
  p.set("alpha", 1).set("y", dftY_);
  tr.to(grp, std::move(p));
  isShowed = true;
  buildRows();
  if (auto* fx = game_.soundMng.effect("pagina")) fx->play();
}

void Goals::buildRows() {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  // Rows are rebuilt on each opening, so the previous set is removed first.
  if (testiGrp_) testiGrp_->removeSelf();
  testiGrp_ = d.newGroup(grp.get());
  float top = title_->y + 15;
  for (const auto& g : entries()) {
    auto box = game_.imgLoader.createNewRect(m.centerX() - 88, top + 10, 4, 4, testiGrp_.get());
    box->fill = eng::Paint::solid({0, 0, 0, 0});
    box->stroke = eng::Paint::solid({1, 1, 1, 1});
    box->strokeWidth = 1;
    TextOpts o;
    o.text = game_.txtMng.getStory(g.id);
    o.x = m.centerX() - 80;
    o.y = top + 4;
    o.fontSize = 10;
    o.width = 260;
    auto text = game_.utilText.createJustText(testiGrp_.get(), o);
    // With the anchor at the top left, y plus height is the lower edge, which the row stacking
    // below depends on.
    text->anchorX = text->anchorY = 0;
    text->vars["goalId"] = g.id;
    if (g.done) {
      text->fill = eng::Paint::solid(kGoalsDoneGrey);
      box->stroke = eng::Paint::solid(kGoalsDoneGrey);
      auto tick = game_.imgLoader.createNewImage(kGoalsTick, box->x, box->y, testiGrp_.get(), true);
      tick->xScale = tick->yScale = 0.075f;
    }
    // The next row starts where this text ends, so a wrapped goal pushes the rest down. With the
    // title at y 40, top is 55 and the text starts at 59; a height of 12 makes the next top 71.
    top = text->y + text->height;
  }
}

void Goals::hide() {
  // hide may be called on a closed panel: the fade is then harmless, but the sound and the end of
  // the cinematic must not follow.
  const bool wasShown = isShowed;
  if (grp) {
    auto& tr = game_.engine.transitions;
    tr.cancel(grp.get());
    eng::TweenParams p;
    p.time = kFadeMs;
    p.set("alpha", 0).set("y", dftY_ - 50);
    tr.to(grp, std::move(p));
  }
  isShowed = false;
  if (!wasShown) return;
  if (auto* fx = game_.soundMng.effect("pagina")) fx->play();
  // Only the cinematic the panel started: a closed panel ends nobody's scene.
  if (room_ && !room_->tornDown) room_->endCinematicAndResume();
}

void Goals::showHide() {
  if (isShowed)
    hide();
  else
    show();
}

void Goals::exit() {
  // On a closed panel the saved handler may be empty, and moving it back would wipe the one in
  // use.
  if (!isShowed) return;
  hide();
  game_.util.onKeyForCurrentMenu = std::move(oldOnKeyForCurrentMenu);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  oldOnKeyForCurrentMenu = nullptr;
}

}  // namespace vg
