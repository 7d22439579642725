/*
 * Runs a dialogue choice list from its JSON entries to the reported answer. show builds the rows;
 * a click, or scroll followed by pressButton, leads to choose, which hides the list and waits for
 * the answer hook to call done. done then brings the list back or ends it through onEnded. listId_
 * grows with each show, so clicks and answers that belong to an older list are ignored. showAll
 * chains such lists, one page at a time.
 */
#include "game/runtime/choices.hpp"

#include <algorithm>

#include "game/foundation/ui_kit.hpp"
#include "game/runtime/context.hpp"

namespace vg {

ChoiceList choicesFromJson(const eng::Json& list) {
  ChoiceList out;
  if (!list.is_array()) return out;
  auto num = [](const eng::Json& e, const char* k) -> std::optional<int> {
    auto it = e.find(k);
    // A missing field and one of the wrong type count alike: a text value in "from" leaves it
    // empty, and choose then skips the answer hook.
    if (it == e.end() || !it->is_number()) return std::nullopt;
    return it->get<int>();
  };
  for (const auto& e : list) {
    if (!e.is_object()) continue;
    auto id = num(e, "labelId");
    if (!id) continue;
    ChoiceEntry c;
    c.labelId = *id;
    c.from = num(e, "from");
    c.to = num(e, "to");
    c.isExiter = e.value("isExiter", false);
    c.keepMe = e.value("keepMe", false);
    out.push_back(std::move(c));
  }
  return out;
}

ConversationChoiceMng::ConversationChoiceMng(Runtime& game) : game_(game) {}

void ConversationChoiceMng::show(eng::Group& parent, const ChoiceList& choices,
                                 std::function<void(int)> onEnded) {
  // Rows of an old list must not act on the new one.
  if (grp_) hide();
  auto& d = game_.engine.display;
  const auto& m = d.metrics;
  grp_ = d.newGroup(&parent);
  grp_->name = "choices";
  count = static_cast<int>(choices.size());
  onEnded_ = std::move(onEnded);
  const unsigned list = ++listId_;
  const float w = std::min(300.0f, m.actualWidth);
  // Centres the list on an estimate of 25 per row, so 4 rows start 50 above the middle. That is
  // exact for labels 15 high (15 + 5 + 5); taller ones push the list further down.
  float top = m.centerY() - static_cast<float>(choices.size()) * 12.5f;
  for (const auto& entry : choices) {
    auto row = std::make_shared<Row>();
    row->entry = entry;
    row->grp = d.newGroup(grp_.get());
    row->grp->x = m.centerX();
    row->grp->y = top;
    row->bg = d.newRect(row->grp.get(), 0, 0, w - 20, 10);
    row->bg->anchorY = 0;
    row->label = game_.uiKit.createResizedLabel(row->grp.get(), game_.txtMng.getStory(entry.labelId), 0, 0,
                                                "left", 12, {}, w - 40);
    row->bg->height = row->label->height + 5;
    paint(*row, false);
    // Held weakly because the row owns the group this button sits on; a shared pointer could keep
    // both alive after hide.
    std::weak_ptr<Row> weak = row;
    game_.uiKit.createButton(row->grp, [this, weak, list](const eng::Json&) {
      auto r = weak.lock();
      if (r && list == listId_ && isVisible()) choose(r);
    });
    rows_.push_back(row);
    top += row->bg->height + 5;
  }
  isShowed = true;
  keyLock_ = false;
  highlight_ = 0;
}

void ConversationChoiceMng::hide() {
  if (grp_) grp_->removeSelf();
  grp_.reset();
  count = 0;
  onEnded_ = nullptr;
  rows_.clear();
  highlight_ = 0;
  isShowed = false;
}

void ConversationChoiceMng::paint(Row& row, bool on) {
  row.bg->fill = eng::Paint::solid(on ? eng::Color{1, 0.8f, 0.2f, 0.6f} : eng::Color{0, 0, 0, 0.6f});
  row.label->fill = eng::Paint::solid(on ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1});
}

void ConversationChoiceMng::choose(const std::shared_ptr<Row>& row) {
  // Copied, since done may run much later and erases the row.
  const ChoiceEntry entry = row->entry;
  if (entry.onClick) entry.onClick(entry.labelId);
  row->bg->isVisible = false;
  row->label->isVisible = false;
  if (grp_) grp_->isVisible = false;
  const unsigned list = listId_;
  std::weak_ptr<Row> weak = row;
  auto done = [this, list, weak, entry] {
    if (list != listId_ || !grp_) return;  // the list ended or was replaced meanwhile
    if (entry.keepMe) {
      if (auto r = weak.lock()) {
        r->bg->isVisible = true;
        r->label->isVisible = true;
      }
    } else {
      --count;
      // Rows are matched by labelId, so ids must be unique within a list. The remaining rows are
      // not moved up.
      auto it = std::find_if(rows_.begin(), rows_.end(),
                             [&](const auto& r) { return r->entry.labelId == entry.labelId; });
      if (it != rows_.end()) rows_.erase(it);
    }
    if (count == 0 || entry.isExiter) {
      // Hidden first: a list that onEnded opens must stay.
      auto ended = onEnded_;
      hide();
      if (ended) ended(entry.labelId);
    } else if (count > 0) {
      grp_->isVisible = true;
    }
  };
  // The hook must call done in the end, or the list stays hidden.
  if (entry.from && onChoiceSelected)
    onChoiceSelected(entry.from, entry.to, done);
  else
    done();
}

void ConversationChoiceMng::scroll(int step) {
  if (keyLock_ || !isVisible() || rows_.empty()) return;
  keyLock_ = true;
  // Stops the previous lock's timer, which could otherwise release this new lock too early.
  game_.util.stopTimer(lockTimer_);
  lockTimer_ = game_.util.makeTimer(kLockMs, [this] { keyLock_ = false; });
  for (auto& r : rows_) paint(*r, false);
  const int n = static_cast<int>(rows_.size());
  highlight_ += step;
  // Wraps at both ends. From no highlight (0), scrolling up gives -1 and so the last row,
  // scrolling down the first.
  if (highlight_ < 1) highlight_ = n;
  if (highlight_ > n) highlight_ = 1;
  paint(*rows_[static_cast<std::size_t>(highlight_ - 1)], true);
}

void ConversationChoiceMng::pressButton() {
  const int n = static_cast<int>(rows_.size());
  if (highlight_ < 1 || highlight_ > n || !isVisible()) return;
  auto row = rows_[static_cast<std::size_t>(highlight_ - 1)];
  paint(*row, false);
  // Cleared before choose, which may erase the row and shift the positions behind it.
  highlight_ = 0;
  choose(row);
}

std::vector<int> ConversationChoiceMng::shownIds() const {
  std::vector<int> ids;
  for (const auto& r : rows_) ids.push_back(r->entry.labelId);
  return ids;
}

void ConversationChoiceMng::showAll(std::shared_ptr<ChoiceList> choices,
                                    std::function<void(std::optional<int>)> cb, ChoiceEntry exitChoice) {
  showPage(std::move(choices), std::move(cb), std::move(exitChoice), std::nullopt);
}

void ConversationChoiceMng::showPage(std::shared_ptr<ChoiceList> choices,
                                     std::function<void(std::optional<int>)> cb, ChoiceEntry exitChoice,
                                     std::optional<int> chosen) {
  auto room = game_.baseSceneHelper.room();
  // Also ends the paging, with the last chosen id, when the room has gone during the pause between
  // pages.
  if (!choices || choices->empty() || (chosen && *chosen == exitChoice.labelId) || !room ||
      !room->mainFrame) {
    if (cb) cb(chosen);
    return;
  }
  ChoiceList page;
  for (std::size_t i = 0; i < choices->size() && i < 3; ++i) {
    page.push_back((*choices)[i]);
    // Marks the page's copy only, so that one choice ends the page. With five entries, choosing
    // the second removes it and the next page offers the first, third and fourth.
    page.back().isExiter = true;
  }
  page.push_back(exitChoice);
  Runtime* g = &game_;
  show(*room->mainFrame, page, [g, choices, cb, exitChoice](int id) {
    for (auto it = choices->rbegin(); it != choices->rend(); ++it)
      if (it->labelId == id) {
        // base() points one past the reverse iterator's element, hence the next. The caller's
        // shared list itself shrinks; exitChoice normally matches nothing here.
        choices->erase(std::next(it).base());
        break;
      }
    g->util.makeTimer(kPageMs, [g, choices, cb, exitChoice, id] {
      g->conversationChoiceMng.showPage(choices, cb, exitChoice, id);
    });
  });
}

}  // namespace vg
