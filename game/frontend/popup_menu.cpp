/*
 * Hosts one popup page over the menu room and shares the keys between two selectors, one for the
 * page's cards and one for the back label. show saves the current key handler of util, builds the
 * group, page and selectors, and takes over the key slot. Closing through the label fades the
 * group, runs hide, then puts the saved handler back. The callbacks for the label, the card
 * selection and the routed keys first check a weak copy of alive_, so they do nothing once forget
 * has reset it.
 */
#include "game/frontend/popup_menu.hpp"

#include "game/foundation/key_map.hpp"
#include "game/foundation/selettore.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/menu_page.hpp"

namespace vg {

namespace {

eng::TweenParams popupMenuFade(float alpha, double ms) {
  eng::TweenParams p;
  p.time = ms;
  p.set("alpha", alpha);
  return p;
}

}  // namespace

PopupMenu::PopupMenu(Frontend& game) : game_(game) {}

PopupMenu::~PopupMenu() {
  if (grp_) grp_->removeSelf();
}

void PopupMenu::show(const std::string& pagePath, eng::Group& parent, std::function<void()> onClose) {
  auto& engine = game_.engine;
  auto& util = game_.util;
  const auto& m = engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  path_ = pagePath;
  onClose_ = std::move(onClose);
  prevHandler_ = util.onKeyForCurrentMenu;
  shown_ = true;

  // Laid out for the full screen, scaled to three quarters and kept centred.
  grp_ = engine.display.newGroup(&parent);
  grp_->alpha = 0;
  grp_->xScale = grp_->yScale = 0.75f;
  // Scaling pulls content towards the group's origin, so this offset makes up the missing quarter:
  // a child at cx lands at 0.25 * cx + 0.75 * cx = cx.
  grp_->x = 0.25f * cx;
  grp_->y = 0.25f * cy;
  engine.transitions.to(grp_, popupMenuFade(1, 400));
  game_.uiKit.disableTapping(*grp_);

  page_ = makeMenuPage(game_, pagePath);
  std::vector<eng::ObjPtr> list;
  if (page_)
    list = page_->getMenu(*grp_);
  else
    util.print("popupMenu: no page " + pagePath);

  std::weak_ptr<char> alive = alive_;
  auto backLabel = game_.uiKit.createResizedLabel(grp_.get(), game_.txtMng.getStory(233), cx, cy + 50,
                                                  "center", 8, [this, alive](const Json&) {
                                                    if (!alive.expired()) closeByBack();
                                                  });

  cards_ = creaSelettoreTastiera(game_, std::move(list), true, true);
  back_ = creaSelettoreTastiera(game_, {backLabel}, false, true);
  cards_->onSelected = [this, alive](const eng::ObjPtr& card) {
    if (alive.expired()) return;
    lastSelected_ = card;
    if (page_) page_->onSelected(card);
  };

  // With no cards there is nothing to route between, so the label is selected and its own handler
  // takes the keys.
  if (cards_->buttons.empty()) {
    back_->scrollDown();
    util.onKeyForCurrentMenu = back_->keyHandler();
  } else {
    util.onKeyForCurrentMenu = [this, alive](const eng::KeyEvent& e) {
      if (!alive.expired()) route(e);
    };
  }

  auto& menu = game_.menuScene;
  // Held weakly, so the hooks left in the menu scene do not keep the card selector alive.
  std::weak_ptr<Selettore> sel = cards_;
  menu.scrollDown = [sel] {
    if (auto s = sel.lock()) s->scrollDown();
  };
  menu.scrollUp = [sel] {
    if (auto s = sel.lock()) s->scrollUp();
  };
  menu.popUpShowed = true;

  // A page whose onShowed returns true has settled the first selection itself.
  if (!page_ || !page_->onShowed(*cards_)) cards_->scrollDown();
}

void PopupMenu::reselectCard() {
  back_->unselect();
  if (lastSelected_) cards_->select(lastSelected_);
}

void PopupMenu::route(const eng::KeyEvent& e) {
  const auto& km = game_.util.dftKeyboard;
  auto is = [&](const char* action) {
    const std::string k = keyFor(km, action);
    return !k.empty() && k == e.keyName;
  };
  if (is("ee")) {
    if (cards_->getSelButtonIdx() > 0)
      cards_->onKeyPresssing(e);
    else
      back_->onKeyPresssing(e);
  } else if (is("ss")) {
    back_->onKeyPresssing(e);
    cards_->unselect();
  } else if (is("ww")) {
    reselectCard();
  } else if (is("aa") || is("dd")) {
    reselectCard();
    cards_->onKeyPresssing(e);
  }
}

void PopupMenu::closeByBack() {
  auto label = back_ ? back_->buttons.front() : nullptr;
  // The flag stops a second press from starting the fade and both timers again.
  if (!label || objFlag(*label, "disabled")) return;
  setObjFlag(*label, "disabled", true);
  game_.camera.zoom2(nullptr, 1, 500);
  game_.engine.transitions.to(grp_, popupMenuFade(0, 250));
  std::weak_ptr<char> alive = alive_;
  game_.util.makeTimer(
      250, [this] { hide(); }, 1, alive);
  // Must fire after hide, which empties the key slot at 250 ms and would wipe out a handler
  // restored earlier.
  game_.util.makeTimer(
      500, [this] { game_.util.onKeyForCurrentMenu = prevHandler_; }, 1, alive);
}

void PopupMenu::hide() {
  if (!shown_) return;
  shown_ = false;
  game_.menuScene.popUpShowed = false;
  game_.util.onKeyForCurrentMenu = nullptr;
  if (grp_) grp_->removeSelf();
  grp_.reset();
  // Moved out before the call, so the callback may safely set a new onClose_.
  if (auto cb = std::move(onClose_)) cb();
}

void PopupMenu::forget() {
  shown_ = false;
  onClose_ = nullptr;
  prevHandler_ = nullptr;
  alive_.reset();
}

}  // namespace vg
