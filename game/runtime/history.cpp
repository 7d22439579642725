/*
 * Builds a transparent panel for the room, refills it from the conversation log at each opening,
 * and scrolls it by sliding the row group inside its container. init() has to run before show(),
 * and free() drops what init() made. Rebuilding the rows measures contentH_, which sets both the
 * first scroll position and the scroll limits. scrollLock_ lets one scroll finish before the
 * buttons can start another.
 */
#include "game/runtime/history.hpp"

#include "game/foundation/ui_kit.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/panel_fade.hpp"

namespace vg {

namespace {
constexpr const char* kHistoryBg = "lib/img/oggetti/history.png";
constexpr const char* kHistoryUp = "lib/img/GUI/arrow.png";
constexpr const char* kHistoryDown = "lib/img/GUI/arrowR.png";
constexpr int kHistoryClose = 228;
}  // namespace

ConversationHistory::ConversationHistory(Runtime& game) : game_(game) {}

void ConversationHistory::init() {
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  isInit = true;
  grp = d.newGroup(&d.stage());
  grp->name = "conversationHistory";
  // The resting height: show() fades towards it and hide() towards 50 above it, so the panel
  // slides down as it opens and up as it closes.
  dftY = grp->y;
  bg = game_.imgLoader.createNewImage(kHistoryBg, cx, cy, grp.get(), true);
  const float bw = bg->width, bh = bg->height;
  auto up = game_.imgLoader.createNewImage(kHistoryUp, cx + bw / 2 - 20, cy - bh / 2 + 20, grp.get(), true);
  up->rotation = 90;
  game_.uiKit.createButton(up, [this](const eng::Json&) { scrollUp(); });
  auto down =
      game_.imgLoader.createNewImage(kHistoryDown, cx + bw / 2 - 20, cy + bh / 2 - 20, grp.get(), true);
  down->rotation = 90;
  game_.uiKit.createButton(down, [this](const eng::Json&) { scrollDown(); });
  scrollView = d.newContainer(grp.get(), bw - 30, bh - 40);
  // With both anchors at 0, x and y below place the container's top left corner and not its
  // centre.
  scrollView->anchorX = scrollView->anchorY = 0;
  scrollView->x = cx - bw / 2;
  scrollView->y = cy - bh / 2 + 15;
  testiGrp = d.newGroup(scrollView.get());
  closeLabel_ = game_.uiKit.createResizedLabel(grp.get(), std::string(), cx, cy + bh / 2 - 20, "center", 10,
                                               [this](const eng::Json&) { hide(); });
  grp->alpha = 0;
  isShowed = false;
  d.stage().toFront(grp.get());
}

void ConversationHistory::free() {
  if (grp) grp->removeSelf();
  grp.reset();
  bg.reset();
  scrollView.reset();
  testiGrp.reset();
  closeLabel_.reset();
  isInit = false;
  isShowed = false;
  scrollLock_ = false;
}

void ConversationHistory::show() {
  const auto& log = game_.gameProgress.conversations;
  // With no panel, an empty or malformed log, or a panel already open, nothing happens, and
  // onShowing is not called either.
  if (!isInit || !log.is_array() || log.empty() || isShowed) return;
  historyOpened = 1;
  closeLabel_->setText(game_.txtMng.getStory(kHistoryClose));
  closeLabel_->fill = eng::Paint::solid({0.9f, 0.7f, 0.2f, 1});
  fadePanelTo(game_.engine.transitions, grp, 1, dftY, kFadeMs);
  isShowed = true;
  // Must come before scrollTo(): it replaces testiGrp, the object that gets scrolled, and sets
  // contentH_, from which the target is worked out.
  rebuildRows();
  scrollLock_ = false;
  // Brings the newest line into view. Rows 300 high in a view of 200 give y = -100; rows of 80
  // would give 120, which is capped to 0 so that a short log stays at the top.
  scrollTo(std::min(0.0f, scrollView->height - contentH_));
  if (auto* e = game_.soundMng.effect("pagina")) e->play();
  if (onShowing) onShowing();
}

void ConversationHistory::rebuildRows() {
  auto& d = game_.engine.display;
  if (testiGrp) testiGrp->removeSelf();
  testiGrp = d.newGroup(scrollView.get());
  const float w = bg->width - 60;
  // top is where the next text goes and bottom is where the last entry ended. A first entry with a
  // name puts the name at 0 and its line at 12; if that line is 20 high, bottom is 32 and the next
  // entry starts at 42.
  float top = 0, bottom = 0;
  bool first = true;
  for (const auto& e : game_.gameProgress.conversations) {
    if (!isHistoryEntry(e)) continue;  // a damaged entry must not end the game
    if (!first) top = bottom + 10;
    first = false;
    // Reads top by reference, so raising top between two calls is what moves the spoken line below
    // the name.
    auto text = [&](const std::string& s) {
      TextOpts o;
      o.text = s;
      o.x = 30;
      o.y = top;
      o.width = w;
      o.fontSize = 10;
      auto t = game_.utilText.createJustText(testiGrp.get(), o);
      t->anchorX = t->anchorY = 0;
      return t;
    };
    if (auto id = e.find("id"); id != e.end() && id->is_string()) {
      text(id->get<std::string>())->alpha = 0.75f;
      top += 12;
    }
    auto t = text(e.value("text", std::string()));
    if (auto col = e.find("col"); col != e.end() && col->is_array() && col->size() >= 3)
      t->fill =
          eng::Paint::solid({(*col)[0].get<float>(), (*col)[1].get<float>(), (*col)[2].get<float>(), 0.75f});
    bottom = top + t->height;
  }
  contentH_ = bottom;
}

void ConversationHistory::hide() {
  fadePanelTo(game_.engine.transitions, grp, 0, dftY - 50, kFadeMs);
  const bool wasShowed = isShowed;
  isShowed = false;
  // Only a real close gives back what opening took: the walker and camera may be paused by others.
  if (!wasShowed) return;
  if (auto* e = game_.soundMng.effect("pagina")) e->play();
  if (onHiding) onHiding();
}

void ConversationHistory::scrollTo(float y) {
  auto& tr = game_.engine.transitions;
  // Held until the tween ends or is cancelled. Without the onCancel release, a cancelled tween
  // would leave both scroll buttons dead.
  scrollLock_ = true;
  eng::TweenParams p;
  p.time = kScrollMs;
  p.set("y", y);
  p.onComplete = [this] { scrollLock_ = false; };
  p.onCancel = [this] { scrollLock_ = false; };
  tr.to(testiGrp, std::move(p));
}

void ConversationHistory::scroll(float step) {
  if (scrollLock_ || !testiGrp || !scrollView) return;
  float target = testiGrp->y + step;
  // With rows 300 high, y may run from -250 to 40. A step up from 0 would reach 50 and is refused,
  // as is a step down from -220 to -270. A refused step still runs a tween to the current
  // position, and so takes the lock for kScrollMs.
  if (target > 40 || target < 50 - contentH_) target = testiGrp->y;
  scrollTo(target);
}

}  // namespace vg
