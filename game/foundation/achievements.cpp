/*
 * Keeps the player's unlocked achievements in memory and on disk, announces new ones and reports
 * them to a store. init has to run first: it builds the list of obtainable ids, loads the saved
 * ones and decides whether the store link is on. After that unlock records, saves, shows a toast
 * and reports, in that order. unlockedList keeps the order and unlocked_ answers lookups, so the
 * two must change together.
 */
#include "game/foundation/achievements.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/context.hpp"
#include "game/foundation/ui_kit.hpp"

namespace vg {

namespace {

constexpr float kToastRise = 25;
// More than the bar's height of 20, so a stacked toast starts 15 clear of the one below it.
constexpr float kToastStack = 35;
constexpr double kToastStayMs = 4000;

}  // namespace

Achievements::Achievements(Foundation& game) : game_(game) {}

std::vector<int> Achievements::episodeList(int episode) {
  std::vector<int> ids;
  if (episode == 1)
    for (int id = 401; id <= 425; ++id) ids.push_back(id);
  return ids;
}

void Achievements::init() {
  wrap_ = game_.util.criptaSalvataggi;
  all.clear();
  for (int ep : game_.util.purchasedEpisodes)
    for (int id : episodeList(ep))
      if (std::find(all.begin(), all.end(), id) == all.end()) all.push_back(id);

  unlockedList.clear();
  unlocked_.clear();
  Loaded saved = game_.loadsave.loadChecked(kAchievementsFile);
  if (saved.status == FileStatus::ok && saved.value.is_array()) {
    for (const auto& v : saved.value) {
      auto id = eng::wholeNumberIn(v, INT_MIN, INT_MAX, eng::Fraction::truncate);
      // insert returns false for an id seen before, so a repeated entry in the file is listed
      // once.
      if (id && unlocked_.insert(int(*id)).second) unlockedList.push_back(int(*id));
    }
  } else if (saved.status != FileStatus::missing) {
    // The next unlock would write over it: the player's achievements are kept aside first.
    game_.loadsave.keepAside(kAchievementsFile);
  }

  storeEnabled_ = false;
  if (game_.util.isWindows && store && store->load()) {
    storeEnabled_ = true;
    // The store account catches up with unlocks made while the service was missing.
    for (int id : unlockedList) sincronizza(id);
  }
}

void Achievements::unlock(int id) {
  // One call both tests and records the id; a second unlock stops here, with no save or toast.
  if (!unlocked_.insert(id).second) return;
  unlockedList.push_back(id);
  // Saved before the toast, so an unlock with no room open is still recorded.
  game_.loadsave.save(Json(unlockedList), kAchievementsFile, Folder::documents, wrap_);
  showToast(id);
  sincronizza(id);
}

std::size_t Achievements::unlockedCount() const {
  std::size_t n = 0;
  for (int id : all)
    if (unlocked_.count(id)) ++n;
  return n;
}

bool Achievements::isCompleted() const { return unlockedCount() == all.size(); }

void Achievements::sincronizza(int id) {
  if (storeEnabled_ && store) store->setAchievement(std::to_string(id));
}

void Achievements::showToast(int id) {
  eng::Group* parent = nullptr;
  // When toastParent is set its answer is final: a null from it means no toast, without falling
  // back to the room.
  if (toastParent) {
    parent = toastParent();
  } else if (auto frame = roomFrame.lock(); frame && !frame->isRemoved()) {
    parent = frame.get();
  }
  if (!parent) return;
  auto& display = game_.engine.display;
  const auto& m = display.metrics;
  auto toast = display.newGroup(parent);
  toast->x = m.centerX();
  toast->y = m.bottom();
  // Starts 35 above the current height of a toast that is still rising, not above its final place.
  if (auto rising = lastUnlocked.lock(); rising && !rising->isRemoved()) toast->y = rising->y - kToastStack;
  toast->alpha = 0;
  lastUnlocked = toast;

  auto bar = display.newRect(toast.get(), 0, 0, m.actualWidth + 50, 20);
  bar->fill = gradientPaint({0.15f, 0, 0, 1}, {0, 0, 0, 1}, eng::Paint::Direction::Left);
  bar->stroke = eng::Paint::solid({0.25f, 0.05f, 0, 1});
  bar->strokeWidth = 2;
  auto pic = game_.imgLoader.createNewImage("lib/img/oggetti/achievements/" + std::to_string(id) + ".jpg",
                                            -170, 0, toast.get());
  if (pic) pic->xScale = pic->yScale = 0.5f;
  auto label = game_.uiKit.createResizedLabel(toast.get(),
                                              game_.txtMng.getStory(253) + ": " + game_.txtMng.getStory(id),
                                              10, -5, "left", 8, {}, 300, 20);
  label->fill = eng::Paint::solid({1, 0.75f, 0.6f, 1});

  // Held weakly, so the pending callback does not keep a toast alive after its room is gone.
  std::weak_ptr<eng::Group> weak = toast;
  // Alpha is absolute and the moves relative: two tweens of one duration each way.
  eng::TweenParams fadeIn;
  fadeIn.set("alpha", 1);
  eng::TweenParams up;
  // y grows downwards, so a relative -25 lifts the toast from the bottom edge.
  up.set("y", -kToastRise);
  up.delta = true;
  up.onComplete = [this, weak] {
    auto t = weak.lock();
    if (!t) return;
    // A newer toast may have taken this place meanwhile, and its entry must stay.
    if (lastUnlocked.lock() == t) lastUnlocked.reset();
    eng::TweenParams down;
    down.set("y", kToastRise);
    down.delta = true;
    // The four seconds count from the end of the rise. The sinking and the fade share this delay,
    // so they start together.
    down.delay = kToastStayMs;
    eng::TweenParams fade;
    fade.set("alpha", 0);
    fade.delay = kToastStayMs;
    game_.engine.transitions.to(t, std::move(down));
    game_.engine.transitions.to(t, std::move(fade));
  };
  game_.engine.transitions.to(toast, std::move(fadeIn));
  game_.engine.transitions.to(toast, std::move(up));
}

}  // namespace vg
