/*
 * Builds and runs the settings popup: a column of entries, with a language grid and a volume box
 * as hidden layers over it. Taps call run directly, while keys and buttons move highlight_ through
 * scroll and reach run through pressButton. lock_ and pressGuard_ hold off repeated input for 250
 * ms. Each show makes a new alive_ token and hide drops it, so a timer from an earlier showing
 * finds its token expired. hide is the one full teardown: it saves the settings and calls onClose
 * last.
 */
#include "game/runtime/settings_panel.hpp"

#include <algorithm>

#include "game/foundation/selettore.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/external_link.hpp"

namespace vg {

namespace {

constexpr double kSettingsFadeInMs = 200;
constexpr double kSettingsFadeOutMs = 250;
constexpr double kSettingsLockMs = 250;
constexpr eng::Color kSettingsHighlight{0.9f, 0.7f, 0.2f, 1};
constexpr eng::Color kSettingsPlain{1, 1, 1, 1};
constexpr eng::Color kSettingsGrey{0.3f, 0.3f, 0.3f, 1};
constexpr eng::Color kSettingsTitle{1, 0.75f, 0.6f, 1};
constexpr const char* kSettingsBg = "lib/img/scenes/menu/bgPopup.png";
// The entries' texts, in the order of EntryKind.
constexpr TextId kSettingsEntryTexts[] = {241, 240, 6113, 6110, 229, 233};

void settingsPaint(eng::DisplayObject& o, eng::Color c) { o.fill = eng::Paint::solid(c); }

}  // namespace

SettingsPanel::SettingsPanel(Runtime& game) : game_(game) {}

// Takes the group off the display but does not go through hide, so nothing is saved and onClose is
// not called.
SettingsPanel::~SettingsPanel() {
  if (grp) grp->removeSelf();
}

// Null for an entry that was not built, such as Menu when opened from the menu. The pointer goes
// into entries_ and is valid until that vector changes.
SettingsPanel::Entry* SettingsPanel::entry(EntryKind k) {
  for (auto& e : entries_)
    if (e.kind == k) return &e;
  return nullptr;
}

// The labels are built with empty texts, so translate must come after build. The token is made
// anew before any timer of this showing can start.
void SettingsPanel::show(bool fromMenu) {
  if (showed_) return;
  showed_ = true;
  closing_ = false;
  highlight_ = 0;
  lock_ = pressGuard_ = false;
  alive_ = std::make_shared<char>();
  build(fromMenu);
  grp->alpha = 0;
  eng::TweenParams p;
  p.set("alpha", 1);
  p.time = kSettingsFadeInMs;
  game_.engine.transitions.to(grp, std::move(p));
  translate();
}

void SettingsPanel::build(bool fromMenu) {
  auto& display = game_.engine.display;
  auto& ui = game_.uiKit;
  auto& util = game_.util;
  const auto& m = display.metrics;
  const float cx = m.centerX(), cy = m.centerY();

  grp = display.newGroup(&display.stage());
  grpLvl1 = layer(0.8f);

  title_ = ui.createResizedLabel(grpLvl1.get(), std::string(), cx, cy - 90, "center", 13);
  settingsPaint(*title_, kSettingsTitle);

  entries_.clear();
  // Returns the y it was given, so the next entry can be placed from it and an entry left out
  // leaves no gap. With the title at cy - 90, Language is at cy - 55 and Volume at cy - 40;
  // Controller is then at cy - 10 with a keyboard and at cy - 25 without. Close keeps its fixed
  // place at cy + 70.
  auto add = [&](EntryKind k, float y) {
    auto label = ui.createResizedLabel(grpLvl1.get(), std::string(), cx, y, "center", 12,
                                       [this, k](const Json&) { run(k); });
    entries_.push_back({k, label});
    return y;
  };
  float y = add(EntryKind::Language, title_->y + 35);
  y = add(EntryKind::Volume, y + 15);
  if (util.isKeyboard) y = add(EntryKind::Keyboard, y + 15);
  y = add(EntryKind::Controller, y + 15);
  if (!fromMenu) add(EntryKind::Menu, y + 15);
  add(EntryKind::Close, cy + 70);
  if (auto* c = entry(EntryKind::Controller)) {
    // The state at opening; scroll tests it again, so a controller connected later makes the entry
    // selectable.
    c->disabled = !util.isController;
    setObjFlag(*c->label, "disabled", c->disabled);
    if (c->disabled) settingsPaint(*c->label, kSettingsGrey);
  }

  // On a screen 400 or more wide the x is 360, or 330 on iOS.
  version_ = ui.createResizedLabel(grpLvl1.get(), "V: " + game_.engine.platform().appVersion(),
                                   std::min(400.0f, m.actualWidth) - 40 - (util.isIos ? 30 : 0), title_->y,
                                   "center", 11);
  settingsPaint(*version_, {0.531f, 0.531f, 0.531f, 1});
  // Must follow the entries, whose positions start from the title's y; moving it earlier would
  // pull the column up with it.
  if (fromMenu) title_->y = version_->y = m.top() + 20;

  buildLanguageGrid(cx, cy);
  buildVolumePanel(cx, cy);
}

// The blocker goes in first and the background over it, so what the caller adds to the group is
// drawn above both.
std::shared_ptr<eng::Group> SettingsPanel::layer(float blockerAlpha) {
  const auto& m = game_.engine.display.metrics;
  auto g = game_.engine.display.newGroup(grp.get());
  game_.uiKit.disableTapping(*g)->alpha = blockerAlpha;
  game_.imgLoader.createNewImage(kSettingsBg, m.centerX(), m.centerY(), g.get());
  return g;
}

void SettingsPanel::buildLanguageGrid(float cx, float cy) {
  auto& ui = game_.uiKit;
  langGrp_ = layer(0.5f);
  langGrp_->isVisible = false;
  langLabels_.clear();
  langCodes_.clear();
  const auto& langs = game_.gameSettings.allLangs;
  // Rounds up to full rows of four: 17 languages give 5 rows. Five rows start 15 lower than any
  // other count.
  const int rows = (int(langs.size()) + 3) / 4;
  const float rowBase = rows == 5 ? cy - 85 : cy - 100;
  for (std::size_t i = 0; i < langs.size(); ++i) {
    // Column and row count from 1: index 5 is column 2, row 2, at cx - 40 and rowBase + 50.
    const int c = int(i % 4) + 1, r = int(i / 4) + 1;
    const std::string code = langs[i].code;
    auto label = ui.createResizedLabel(langGrp_.get(), langs[i].label, cx - 200 + 80 * c, rowBase + 25 * r,
                                       "center", 12, [this, code](const Json&) { chooseLanguage(code); });
    // Labels and codes are parallel lists: openLanguageGrid finds the current code in one and
    // selects the same index in the other.
    langLabels_.push_back(label);
    langCodes_.push_back(code);
  }
  const bool touch = game_.util.isAndroid || game_.util.isIos;
  invite_ = ui.createResizedLabel(
      langGrp_.get(),
      std::string("New languages coming soon:\n") +
          "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac, "
          "\u4e2d\u6587\uff08\u7e41\u9ad4\uff09 and more!" +
          (touch ? "\n(Tap here if you want to translate)" : "\n(Click here if you want to translate)"),
      cx, cy + 35, "center", 12, [this](const Json&) { openExternalLink(game_, inviteUrl); });
  settingsPaint(*invite_, {1, 0.7f, 0.5f, 1});
}

void SettingsPanel::buildVolumePanel(float cx, float cy) {
  auto& ui = game_.uiKit;
  volGrp_ = layer(1);
  volGrp_->isVisible = false;
  volTitle_ = ui.createResizedLabel(volGrp_.get(), std::string(), cx, cy - 40, "center", 14);
  settingsPaint(*volTitle_, kSettingsTitle);
  volValue_ = ui.createResizedLabel(volGrp_.get(), std::string("10"), cx, cy, "center", 12);
  // Centred by its measured height, which needs a text; openVolume replaces the 10 with the stored
  // volume.
  volValue_->y = cy - volValue_->height / 2;
  settingsPaint(*volValue_, {0.8f, 0.6f, 0.4f, 1});
  const float arrowY = volValue_->y + 5;
  auto left = game_.imgLoader.createNewImage("lib/img/GUI/arrow.png", cx - 60, arrowY, volGrp_.get());
  auto right = game_.imgLoader.createNewImage("lib/img/GUI/arrowR.png", cx + 60, arrowY, volGrp_.get());
  if (left) ui.createButton(left, [this](const Json&) { stepVolume(-1); });
  if (right) ui.createButton(right, [this](const Json&) { stepVolume(1); });
  volClose_ = ui.createResizedLabel(volGrp_.get(), std::string(), cx, cy + 25, "center", 12,
                                    [this](const Json&) { closeVolume(); });
}

void SettingsPanel::translate() {
  if (!showed_) return;
  const auto& txt = game_.txtMng;
  auto set = [](const std::shared_ptr<eng::Text>& l, const std::string& s) {
    if (l) l->setText(s);
  };
  set(title_, txt.getStory(151));
  // The kind's number is the index into the text table, so a new kind needs its text at the same
  // place.
  for (auto& e : entries_) set(e.label, txt.getStory(kSettingsEntryTexts[int(e.kind)]));
  set(volTitle_, txt.getStory(240));
  set(volClose_, txt.getStory(228));
}

// Disabled wins over lit, so a greyed entry never takes the highlight colour.
void SettingsPanel::colour(Entry& e, bool lit) {
  if (e.disabled)
    settingsPaint(*e.label, kSettingsGrey);
  else
    settingsPaint(*e.label, lit ? kSettingsHighlight : kSettingsPlain);
}

// flag must be a member of the panel, since the callback keeps a reference to it. The token is
// tested before that reference is used, so a timer that outlives the showing neither touches a
// destroyed panel nor clears the flag of the next showing.
void SettingsPanel::holdFor250(bool& flag, eng::TimerId& timer) {
  flag = true;
  std::weak_ptr<char> alive = alive_;
  timer = game_.util.makeTimer(
      kSettingsLockMs,
      [&flag, alive] {
        if (!alive.expired()) flag = false;
      },
      1, alive);
}

bool SettingsPanel::takeLock() {
  if (lock_) return false;
  holdFor250(lock_, lockTimer_);
  return true;
}

// Does nothing while the grid or the volume box is open. The highlight counts from 1 and 0 means
// none, so the first step down lands on entry 1 and the first step up wraps to the last.
void SettingsPanel::scroll(int step) {
  if (!showed_ || lock_) return;
  for (auto& e : entries_)
    if (e.isShowed) return;
  takeLock();
  for (auto& e : entries_) {
    if (e.kind == EntryKind::Controller) {
      e.disabled = !game_.util.isController;
      setObjFlag(*e.label, "disabled", e.disabled);
    }
    colour(e, false);
  }
  const int n = int(entries_.size());
  auto wrap = [n](int i) { return i < 1 ? n : i > n ? 1 : i; };
  int i = wrap(highlight_ + step);
  // Skips disabled entries in the direction of travel. The limit of two rounds ends the loop if
  // every entry is disabled, and then nothing is highlighted.
  for (int tries = 0; entries_[i - 1].disabled; ++tries) {
    if (tries >= 2 * n) {
      highlight_ = 0;
      return;
    }
    i = wrap(i + step);
  }
  highlight_ = i;
  colour(entries_[i - 1], true);
}

void SettingsPanel::pressArrow(int d) {
  if (!showed_ || !takeLock()) return;
  if (auto* v = entry(EntryKind::Volume); v && v->isShowed) stepVolume(d);
}

void SettingsPanel::pressButton() {
  game_.util.print("[settings] press button");
  if (!showed_ || highlight_ == 0) return;
  // While the volume box is open a press confirms and closes it instead of running the highlighted
  // entry.
  if (auto* v = entry(EntryKind::Volume); v && v->isShowed) {
    if (takeLock()) closeVolume();
    return;
  }
  takeLock();
  Entry& e = entries_[highlight_ - 1];
  // Copied before run, so nothing reads the entry afterwards, should the call change entries_.
  const EntryKind k = e.kind;
  run(k);
  if (k == EntryKind::Volume && volClose_) settingsPaint(*volClose_, kSettingsHighlight);
}

bool SettingsPanel::keyboardBindingShows() const { return game_.keyboardSettings.isShowed; }

bool SettingsPanel::controllerBindingShows() const { return game_.controllerSettings.isShowed; }

// A binding screen shown over the panel keeps these keys from moving the list underneath. Key
// releases are ignored.
void SettingsPanel::onPanelKey(const eng::KeyEvent& e) {
  if (!showed_ || keyboardBindingShows() || controllerBindingShows()) return;
  if (e.phase != eng::KeyPhase::Down) return;
  const auto& km = game_.util.dftKeyboard;
  auto is = [&](const char* action) { return keyFor(km, action) == e.keyName; };
  if (is("ww")) {
    scrollUp();
  } else if (is("ss")) {
    scrollDown();
  } else if (is("dd")) {
    scrollRight();
  } else if (is("aa")) {
    scrollLeft();
  } else if (is("ee") && !pressGuard_) {
    holdFor250(pressGuard_, pressTimer_);
    pressButton();
  }
}

// Taps arrive here without passing scroll, so the disabled state is tested again.
void SettingsPanel::run(EntryKind k) {
  Entry* e = entry(k);
  if (!showed_ || !e || e->disabled) return;
  switch (k) {
    case EntryKind::Language:
      openLanguageGrid();
      break;
    case EntryKind::Volume:
      openVolume();
      break;
    case EntryKind::Keyboard:
      game_.keyboardSettings.show(*grpLvl1);
      break;
    case EntryKind::Controller:
      game_.controllerSettings.show(*grpLvl1);
      break;
    case EntryKind::Menu:
      askBackToMenu();
      break;
    case EntryKind::Close:
      sbiadisciEChiudi();
      break;
  }
}

void SettingsPanel::openLanguageGrid() {
  Entry* e = entry(EntryKind::Language);
  // Opening twice would save the grid's own key handler as the one to return to.
  if (!e || e->isShowed) return;
  e->isShowed = true;
  langGrp_->isVisible = true;
  grp->toFront(langGrp_.get());
  std::vector<eng::ObjPtr> list(langLabels_.begin(), langLabels_.end());
  langSel_ = creaSelettoreTastiera(game_, std::move(list), false, true);
  langSel_->quadNav = true;
  langSel_->columnsNum = 4;
  const std::string current = game_.gameProgress.settingText("lang");
  for (std::size_t i = 0; i < langCodes_.size(); ++i)
    if (langCodes_[i] == current) langSel_->select(langLabels_[i]);
  // The handler in force is saved before the grid takes the keys; chooseLanguage puts it back.
  langSavedKeys_ = game_.util.onKeyForCurrentMenu;
  game_.util.onKeyForCurrentMenu = langSel_->keyHandler();
}

// The setting is written before the hook, so the hook already reads the new language. The saved
// key handler goes back before hide, and isShowed is cleared so that hide does not treat the grid
// as still open. Choosing a language closes the whole panel, and hide saves the choice.
void SettingsPanel::chooseLanguage(const std::string& code) {
  Entry* e = entry(EntryKind::Language);
  if (!showed_ || !e || !e->isShowed) return;
  game_.gameProgress.settings["lang"] = code;
  if (onLanguageChanged) onLanguageChanged();
  game_.util.onKeyForCurrentMenu = std::move(langSavedKeys_);
  langSavedKeys_ = {};
  langGrp_->isVisible = false;
  e->isShowed = false;
  hide();
}

void SettingsPanel::openVolume() {
  Entry* e = entry(EntryKind::Volume);
  if (!e || e->isShowed) return;
  e->isShowed = true;
  volGrp_->isVisible = true;
  grp->toFront(volGrp_.get());
  // A working copy: the arrows change volWork_ and the sound, and the setting stays as it was
  // until closeVolume.
  volWork_ = static_cast<int>(game_.gameProgress.settingNumber("volume", 10));
  volValue_->setText(std::to_string(volWork_));
}

void SettingsPanel::stepVolume(int d) {
  Entry* e = entry(EntryKind::Volume);
  if (!e || !e->isShowed) return;
  // Stops at both ends: one step up from 10 stays at 10.
  volWork_ = std::clamp(volWork_ + d, 0, 10);
  volValue_->setText(std::to_string(volWork_));
  game_.soundMng.volumeChanged(static_cast<float>(volWork_));
}

void SettingsPanel::closeVolume() {
  Entry* e = entry(EntryKind::Volume);
  if (!e || !e->isShowed) return;
  volGrp_->isVisible = false;
  e->isShowed = false;
  // Set in memory here; hide writes the settings out.
  game_.gameProgress.settings["volume"] = volWork_;
}

void SettingsPanel::askBackToMenu() {
  auto& txt = game_.txtMng;
  std::vector<PopupRow> rows(2);
  rows[0].text = txt.getStory(180);
  rows[0].size = 12;
  // This row hands over to the goToMenu hook, while the other closes just the question and leaves
  // the panel showing.
  rows[0].action = [this](const Json&) { doIfFunction(goToMenu); };
  rows[1].text = txt.getStory(181);
  rows[1].size = 12;
  rows[1].action = [this](const Json&) { game_.popUp.hide(); };
  auto& pop = game_.popUp;
  pop.show(std::nullopt, game_.engine.display.metrics.centerY(), txt.getStory(229), std::move(rows), {}, "",
           "");
  if (pop.buttons) pop.buttons->scrollUp();
}

// closing_ keeps a second request from starting another fade. The panel counts as shown until the
// timer, as long as the fade, calls hide; a direct hide before that cancels the timer.
void SettingsPanel::sbiadisciEChiudi() {
  if (!showed_ || closing_) return;
  closing_ = true;
  eng::TweenParams p;
  p.set("alpha", 0);
  p.time = kSettingsFadeOutMs;
  game_.engine.transitions.to(grp, std::move(p));
  std::weak_ptr<char> alive = alive_;
  closeTimer_ = game_.util.makeTimer(
      kSettingsFadeOutMs,
      [this, alive] {
        if (!alive.expired()) hide();
      },
      1, alive);
}

void SettingsPanel::cancelTimers() {
  auto& util = game_.util;
  util.stopTimer(lockTimer_);
  util.stopTimer(pressTimer_);
  util.stopTimer(closeTimer_);
  lockTimer_ = pressTimer_ = closeTimer_ = 0;
}

// The volume and language entries are looked at before entries_ is cleared, since their isShowed
// tells what was left open. Later calls return at once because showed_ is then false.
void SettingsPanel::hide() {
  if (!showed_) return;
  // A binding screen inside the panel goes with it, listeners and the adapter's flag included.
  game_.keyboardSettings.hide();
  game_.controllerSettings.hide();
  // A volume never confirmed is not kept, so it is not heard either.
  if (auto* v = entry(EntryKind::Volume); v && v->isShowed)
    game_.soundMng.volumeChanged(static_cast<float>(game_.gameProgress.settingNumber("volume", 10)));
  if (auto* l = entry(EntryKind::Language); l && l->isShowed) {
    // The caller's close hook puts its own key handler back; the grid's saved one is dropped.
    langSavedKeys_ = {};
  }
  cancelTimers();
  entries_.clear();
  langLabels_.clear();
  langCodes_.clear();
  langSel_.reset();
  title_.reset();
  version_.reset();
  invite_.reset();
  volTitle_.reset();
  volValue_.reset();
  volClose_.reset();
  langGrp_.reset();
  volGrp_.reset();
  if (grp) grp->removeSelf();
  grp.reset();
  grpLvl1.reset();
  game_.gameProgress.saveSettings();
  // The state is reset before the popup and onClose are called, so the hook finds the panel closed
  // and can show it again.
  showed_ = false;
  closing_ = false;
  highlight_ = 0;
  lock_ = pressGuard_ = false;
  alive_.reset();
  // The question's popup gives the keys back to the handler it took them from (the panel's), so it
  // must close before the caller's hook restores the room's handler.
  game_.popUp.hide();
  if (onClose) onClose();
}

void SettingsPanel::hideIfShowed() {
  if (showed_) hide();
}

void SettingsPanel::toFront() {
  if (!grp) return;
  if (auto* p = grp->parent()) p->toFront(grp.get());
}

// The binding screens do not mark their entries as shown, so with one of them open the name is
// still "settings".
std::string SettingsPanel::shownName() const {
  if (!showed_) return "";
  for (const auto& e : entries_) {
    if (!e.isShowed) continue;
    if (e.kind == EntryKind::Language) return "language";
    if (e.kind == EntryKind::Volume) return "volume";
  }
  return "settings";
}

// While the volume box is open this is the unconfirmed value, otherwise the stored one, or 10 when
// none is stored.
int SettingsPanel::shownVolume() const {
  for (const auto& e : entries_)
    if (e.kind == EntryKind::Volume && e.isShowed) return volWork_;
  return static_cast<int>(game_.gameProgress.settingNumber("volume", 10));
}

}  // namespace vg
