/*
 * Shows one card per entry of gameSettings.availabilities and turns a tap into a selection, a
 * store page or a started episode. startEpisode goes straight to startGame when there is no save
 * to continue; otherwise a popup offers to continue or start anew, and askNewGame asks once more
 * before a new game. startGame prepares the progress, closes the popup and the page, and asks the
 * menu scene to leave. Episode numbers start at 1, so vector indexes are n - 1.
 */
#include "game/frontend/menu_play.hpp"

#include "engine/core/json_numbers.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/util_color.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/popup_menu.hpp"
#include "game/runtime/external_link.hpp"

namespace vg {

namespace {

// The title of episode n is text kFirstTitleId + n - 1, so episode 3 uses 282.
constexpr int kFirstTitleId = 280;
constexpr double kRecapAfterSeconds = 100;
constexpr std::int64_t kAwaySeconds = 10800;

std::string episodeIdOf(int n) { return "ep" + std::to_string(n); }

void menuPlayNoColor(const eng::ObjPtr& o) {
  if (o) o->vars["noColor"] = true;
}

}  // namespace

// No earlier time, or an absence of exactly three hours, gives -1. At 10801 seconds the result is
// 3, as the division drops the remainder.
int hoursAway(std::optional<std::int64_t> lastPlayed, std::int64_t now) {
  if (!lastPlayed || now <= *lastPlayed + kAwaySeconds) return -1;
  return static_cast<int>((now - *lastPlayed) / 3600);
}

eng::ObjPtr MenuPlay::buildCard(int n, float x, float y) {
  auto& display = game_.engine.display;
  auto& ui = game_.uiKit;
  auto& txt = game_.txtMng;
  const auto& util = game_.util;
  const auto& row = game_.gameSettings.availabilities[std::size_t(n - 1)];
  const bool included = isContained(util.purchasedEpisodes, n);

  auto card = display.newGroup(strip_.get());
  card->x = x;
  card->y = y;
  card->vars["id"] = n;
  auto bg = display.newRect(card.get(), 0, 0, 140, 80);
  bg->alpha = 0.1f;
  menuPlayNoColor(bg);
  auto pic = game_.imgLoader.createNewImage("lib/img/scenes/menu/capitoli/" + std::to_string(n) + ".png", 0,
                                            0, card.get());
  pic->xScale = pic->yScale = 0.3f;
  auto top = display.newRect(card.get(), 0, -20, 120, 30);
  top->fill = gradientPaint({0, 0, 0, 0}, {0, 0, 0, 1}, eng::Paint::Direction::Up);
  menuPlayNoColor(top);
  ui.createResizedLabel(card.get(), std::to_string(n) + ". " + txt.getStory(kFirstTitleId + n - 1), 0, -35,
                        "center", 7, {}, 100);
  auto bottom = display.newRect(card.get(), 0, 20, 120, 30);
  bottom->fill = gradientPaint({0, 0, 0, 0}, {0, 0, 0, 1}, eng::Paint::Direction::Down);
  menuPlayNoColor(bottom);
  auto status = ui.createResizedLabel(card.get(), std::string(), 0, 25, "center", 7, {}, 100);
  // An included episode shows its status whatever isAvailable says. One that is available but not
  // included keeps the status empty.
  if (included) {
    status->setText(txt.getStory(150));
  } else if (!row.isAvailable) {
    status->setText(txt.getStory(160));
    auto note = ui.createResizedLabel(card.get(), txt.getStory(162), 0, -22, "center", 7, {}, 100);
    note->fill = eng::Paint::solid({0.5f, 0.5f, 0.5f, 1});
    menuPlayNoColor(note);
    setFillColor(pic.get(), Json::array({0.2, 0.2, 0.2}));
  }
  menuPlayNoColor(pic);

  // The callbacks are stored on the card itself, so a shared pointer in them would keep the card
  // alive for good.
  eng::ObjWeak weak = card;
  if (included) {
    ui.createButton(card, [this, weak, n](const Json&) {
      selectCard(weak.lock());
      startEpisode(n);
    });
  } else {
    // Only selected; an episode released but not in this build opens its store page.
    card->touchListener = [this, weak, n](eng::TouchEvent& e) {
      if (e.phase != eng::TouchPhase::Ended) return true;
      selectCard(weak.lock());
      // Looked up again at the tap, so the listener keeps no reference into the availabilities
      // vector.
      const auto& r = game_.gameSettings.availabilities[std::size_t(n - 1)];
      if (!r.isAvailable) return true;
      const auto& u = game_.util;
      const char* platform = u.isIos ? "ios" : u.isAndroid ? "android" : "win32";
      // A platform without an entry in urls opens nothing; the tap then only selects the card.
      if (auto it = r.urls.find(platform); it != r.urls.end()) openExternalLink(game_, it->second);
      return true;
    };
  }
  return card;
}

std::vector<eng::ObjPtr> MenuPlay::getMenu(eng::Group& grp) {
  const auto& m = game_.engine.display.metrics;
  // buildCard inserts each card into strip_, so the strip has to exist first.
  strip_ = game_.engine.display.newGroup(&grp);
  cards_.clear();
  const int count = static_cast<int>(game_.gameSettings.availabilities.size());
  for (int n = 1; n <= count; ++n)
    cards_.push_back(buildCard(n, m.centerX() - 150 + 150.0f * n, m.centerY() + 5));
  return cards_;
}

// Brings the host's selector to a tapped card and calls onSelected by hand, so a tap is followed
// by the same reaction as a move. Does nothing when the card or the host is gone.
void MenuPlay::selectCard(const eng::ObjPtr& card) {
  auto& host = game_.menuScene.popupMenu;
  if (!card || !host || !host->cards()) return;
  auto& sel = *host->cards();
  sel.select(card);
  if (sel.onSelected) sel.onSelected(card);
}

// A single included episode is selected first, whatever was played last. With none or several, the
// last played one is used if its number lies between 1 and the card count. Without a match it
// returns false and leaves the choice to the host.
bool MenuPlay::onShowed(Selettore& cards) {
  const auto& util = game_.util;
  auto cardOf = [this](int n) {
    return n >= 1 && n <= int(cards_.size()) ? cards_[std::size_t(n - 1)] : nullptr;
  };
  eng::ObjPtr card;
  if (util.purchasedEpisodes.size() == 1) {
    card = cardOf(util.purchasedEpisodes.front());
  } else if (auto last = eng::wholeNumberIn(game_.gameProgress.settings.value("lastPlayedEpisode", Json()), 1,
                                            int(cards_.size()))) {
    card = cardOf(int(*last));
  }
  if (!card) return false;
  cards.select(card);
  if (cards.onSelected) cards.onSelected(card);
  return true;
}

void MenuPlay::startEpisode(int n) {
  auto& popUp = game_.popUp;
  auto& txt = game_.txtMng;
  if (!game_.gameProgress.canContinue(episodeIdOf(n))) {
    startGame(n, true);
    return;
  }
  // Both rows close this popup before going on, since askNewGame shows its own question in the
  // same popup object.
  auto cont = popupRow(txt.getStory(156), 12, [this, n](const Json&) {
    game_.popUp.hide();
    startGame(n, false);
  });
  cont.val = 1;
  auto anew = popupRow(txt.getStory(155), 12, [this, n](const Json&) {
    game_.popUp.hide();
    askNewGame(n);
  });
  anew.val = 2;
  popUp.show(std::nullopt, 140, txt.getStory(kFirstTitleId + n - 1), {cont, anew}, {}, "");
  popUp.titleId = kFirstTitleId + n - 1;
  if (popUp.buttons) popUp.buttons->scrollDown();
}

void MenuPlay::askNewGame(int n) {
  auto& popUp = game_.popUp;
  auto& txt = game_.txtMng;
  auto yes = popupRow(txt.getStory(180), 12, [this, n](const Json&) { startGame(n, true); });
  auto no = popupRow(txt.getStory(181), 12, [this](const Json&) { game_.popUp.hide(); });
  popUp.show(260, 140, txt.getStory(170) + "\n" + txt.getStory(172), {yes, no}, {}, "", "");
  popUp.titleId = 170;
  if (popUp.buttons) popUp.buttons->scrollDown();
}

// The episode's file is prepared before progress is started or loaded, and a new game is saved at
// once. Only a continued game sets the recap flag and the hours away. Leaving comes last, when the
// navigator and the settings are ready for the game scene.
void MenuPlay::startGame(int n, bool newGame) {
  auto& gp = game_.gameProgress;
  auto& util = game_.util;
  const std::string ep = episodeIdOf(n);
  gp.prepareFile(ep);
  if (newGame) {
    gp.newGame();
    gp.save();
  } else {
    gp.continueGame();
    // Read after continueGame, so that the value is the one of the loaded save; exactly 100 does
    // not ask for a recap.
    if (gp.numberVar("tempo", 0) > kRecapAfterSeconds) util.showRecap = true;
    auto last = gp.settings.contains("lastPlayed")
                    ? eng::wholeNumberIn(gp.settings["lastPlayed"], eng::kWallClockMin, eng::kWallClockMax)
                    : std::nullopt;
    util.scenaDopoPassatoTroppoDiff = hoursAway(last, game_.engine.wall.now());
  }
  game_.navigator.setup(ep);
  game_.popUp.hide();
  // The host keeps this page alive: its group and cards go, the page object stays.
  if (auto host = game_.menuScene.popupMenu) host->hide();
  // onShowed reads this to select the same card when the page is next opened.
  gp.settings["lastPlayedEpisode"] = n;
  gp.saveSettings();
  game_.menuScene.goToGame(ep, newGame);
}

}  // namespace vg
