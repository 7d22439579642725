// The main menu: five words written into the study; only the selected one shows, and the camera
// pans and zooms from one to the next. Activating a word opens the play page, the settings panel,
// the achievements page, the maker's games page or the exit question. Five taps on the cat open
// the hidden console.
#include <memory>
#include <vector>

#include "game/foundation/selettore.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/menu_page.hpp"
#include "game/frontend/menu_rooms.hpp"
#include "game/frontend/recap.hpp"
#include "game/frontend/stanza_zefa.hpp"
#include "game/runtime/external_link.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

// The maker's games page: a constant of the build, never a field the console could change.
constexpr const char* kMakerGamesUrl = "https://vesperglass.example/games";
// Wait in ms before a newly selected entry can be activated; the settings panel gives control back
// to the menu after the same wait.
constexpr double kMenuLockMs = 750;
constexpr int kConsoleTaps = 5;

// dx and dy are offsets from the centre of the room's frame. zoomBy is the scale the main frame is
// brought to, not a factor on its current scale. The text of txtId replaces the fallback once the
// menu is built.
struct MenuEntryDef {
  const char* id;
  const char* fallback;
  int txtId;
  float size, dx, dy, zoomBy;
};
constexpr MenuEntryDef kMenuEntries[] = {
    {"menuPlay", "Play", 150, 16, -257, 25, 0.95f},
    {"menuSettings", "Settings", 151, 13, -150, 15, 1.1f},
    {"menuAchievements", "Achievements", 153, 14, -2, -25, 1},
    {"menuZefaworks", "More games", 154, 13, 130, -10, 1.1f},
    {"menuExit", "Exit", 230, 14, 305, -55, 1},
};

struct MenuEntry {
  const MenuEntryDef* def = nullptr;
  eng::ObjPtr obj;
  // Set by activateEntry; gives control back to the menu when whatever the entry opened is closed.
  Hook riabilita;
};

struct MainMenuState {
  // current and the button callbacks point into this vector, so it must not grow or be reordered
  // once buildMainMenu has filled it.
  std::vector<MenuEntry> entries;
  std::shared_ptr<Selettore> sel;
  bool canActivate = false;
  MenuEntry* current = nullptr;
  bool moveLocked = false;
  int catTaps = 0;
  KeyHandler keys;  // the entries' selector, behind the popup guard
};

eng::TweenParams menuFade(float alpha, double ms, double delay = 0) {
  eng::TweenParams p;
  p.time = ms;
  p.delay = delay;
  p.set("alpha", alpha);
  return p;
}

MenuEntry* entryOf(MainMenuState& s, const eng::ObjPtr& obj) {
  for (auto& e : s.entries)
    if (e.obj == obj) return &e;
  return nullptr;
}

void translateEntry(Runtime& g, MenuEntry& e) {
  if (auto* t = dynamic_cast<eng::Text*>(e.obj.get())) t->setText(g.txtMng.getStory(e.def->txtId));
}

// While a popup shows (the console's text line among them) the menu takes no keys or drags.
bool menuBlocked(Runtime& g) { return g.popUp.isShowed; }

// Moves the view to the new entry and holds activation off until the lock timer has run. The loop
// fades out every word, the new one included, over 250 ms; the new one then fades in between 250
// and 1000 ms.
void onEntrySelected(Room& room, MenuEntry& e) {
  auto& g = room.game;
  auto& s = room.state<MainMenuState>();
  s.canActivate = false;
  std::weak_ptr<Selettore> wsel = s.sel;
  room.after(kMenuLockMs, [&room, wsel] {
    auto sel = wsel.lock();
    auto& st = room.state<MainMenuState>();
    if (!sel || !st.current) return;
    setObjFlag(*st.current->obj, "paused", false);
    st.current->obj->call("enable");
    sel->tastieraDisabled = false;
    st.canActivate = true;
  });
  for (auto& other : s.entries) {
    // Running tweens are stopped first, so after a quick change of selection no older fade still
    // drives the same alpha.
    room.stopTweens(other.obj);
    room.tween(other.obj, menuFade(0, 250));
  }
  if (auto& frame = room.mainFrame) {
    room.stopTweens(frame);
    eng::TweenParams z;
    z.time = 650;
    z.set("xScale", e.def->zoomBy).set("yScale", e.def->zoomBy);
    room.tween(frame, std::move(z));
  }
  g.camera.inquadraOggetto(*e.obj, 1000);
  room.tween(e.obj, menuFade(1, 750, 250));
  s.current = &e;
  frontendOf(g).menuScene.selectedEntry = e.def->id;
  e.obj->call("disable");
  setObjFlag(*e.obj, "paused", true);
  s.sel->tastieraDisabled = true;
  room.hideTutorial();
}

void zoomBack(Runtime& g) { g.camera.zoom2(nullptr, 1, 500); }

// The panel in its menu form; the key slot routes to it until it closes.
void openSettingsPanel(Room& room, Hook riabilita) {
  auto& g = room.game;
  auto& panel = g.settings;
  // The key slot returns to the menu at once, while the entry stays disabled until the timer runs
  // riabilita.
  panel.onClose = [&g, &room, riabilita] {
    zoomBack(g);
    g.util.onKeyForCurrentMenu = room.state<MainMenuState>().keys;
    g.util.makeTimer(kMenuLockMs, riabilita);
  };
  panel.onLanguageChanged = [&g, &room] {
    // The language has to be loaded before the panel and the entries fetch their texts again.
    g.txtMng.loadLang(g.gameProgress.settingText("lang"));
    g.settings.translate();
    for (auto& e : room.state<MainMenuState>().entries) translateEntry(g, e);
  };
  panel.goToMenu = [] {};
  panel.show(true);
  g.util.onKeyForCurrentMenu = [&panel](const eng::KeyEvent& e) { panel.onPanelKey(e); };
}

// Answering no undoes activateEntry: the popup closes, the camera zooms back, and riabilita runs
// after a delay equal to the 500 given to the zoom.
void askExit(Room& room, MenuEntry& e) {
  auto& g = room.game;
  auto& txt = g.txtMng;
  Hook riabilita = e.riabilita;
  auto yes = popupRow(txt.getStory(180), 12, [&g](const Json&) { g.engine.requestQuit(); });
  auto no = popupRow(txt.getStory(181), 12, [&g, riabilita](const Json&) {
    g.popUp.hide();
    zoomBack(g);
    g.util.makeTimer(500, riabilita);
  });
  g.popUp.show(std::nullopt, 159, txt.getStory(159), {yes, no}, {}, "", "");
  g.popUp.titleId = 159;
  if (g.popUp.buttons) g.popUp.buttons->scrollUp();
}

// Does nothing while the selection lock holds. Otherwise the entry and the selector are disabled
// while the word fades out, and its target opens after 500 ms. riabilita must be set before that
// timer fires, because the timer hands it on to what it opens.
void activateEntry(Room& room, MenuEntry& e) {
  auto& g = room.game;
  auto& s = room.state<MainMenuState>();
  if (!s.canActivate) return;
  room.hideTutorial();
  e.obj->call("disable");
  s.sel->tastieraDisabled = true;
  g.camera.zoom2(e.obj.get(), 2, 500);
  room.tween(e.obj, menuFade(0, 500));
  std::weak_ptr<Selettore> wsel = s.sel;
  eng::ObjWeak wobj = e.obj;
  // With weak pointers this does nothing if the menu is gone by the time a popup or timer calls
  // it.
  e.riabilita = [&g, wsel, wobj] {
    auto sel = wsel.lock();
    auto obj = wobj.lock();
    if (!sel || !obj) return;
    sel->tastieraDisabled = false;
    obj->call("enable");
    sel->select(obj);
    g.engine.transitions.to(obj, menuFade(1, 500, 100));
  };
  MenuEntry* ep = &e;
  room.after(500, [&room, ep] {
    auto& game = room.game;
    const std::string id = ep->def->id;
    if (id == "menuSettings") {
      openSettingsPanel(room, ep->riabilita);
    } else if (id == "menuExit") {
      askExit(room, *ep);
    } else if (id == "menuZefaworks") {
      openExternalLink(game, kMakerGamesUrl);
      if (ep->riabilita) ep->riabilita();
      zoomBack(game);
    } else {
      // The entry's id is also the page's name: "menuPlay" gives "lib.src.scenes.menu.menuPlay",
      // the path makeMenuPage compares with.
      frontendOf(game).menuScene.showPopup(kMenuBaseDir + id, ep->riabilita);
    }
  });
}

// A held drag or movement key moves the selection once a second (a page's by touch twice).
void dragStep(Room& room) {
  auto& g = room.game;
  auto& s = room.state<MainMenuState>();
  auto* joy = room.joystick();
  if (menuBlocked(g) || !joy || !joy->isMoving() || joy->xDir() == 0 || s.moveLocked) return;
  s.moveLocked = true;
  const bool keys = g.util.isKeyboard || g.util.isController;
  // Keys move the way they point and a drag moves the opposite way: xDir -1 gives -1 with keys but
  // 1 with a drag, which scrolls down.
  const int dir = keys ? joy->xDir() : -joy->xDir();
  double lock = 1000;
  // The menu's own selector stays put while it is disabled, as it is after activateEntry has
  // opened a page. The page's move callbacks are used for touch only.
  if (!s.sel->tastieraDisabled) dir > 0 ? s.sel->scrollDown() : s.sel->scrollUp();
  auto& menu = frontendOf(g).menuScene;
  if (menu.popUpShowed && !keys) {
    auto& move = dir > 0 ? menu.scrollDown : menu.scrollUp;
    if (move) move();
    lock = 500;
  }
  room.after(lock, [&room] { room.state<MainMenuState>().moveLocked = false; });
}

void openConsole(Room& room) {
  auto& g = room.game;
  auto& popUp = g.popUp;
  if (popUp.isShowed) return;
  // Confirming runs the typed code and writes the result back into the same field, so the popup
  // has to remain open.
  popUp.keepOpenOnConfirm = true;
  auto code = popupRow("Code:", 12);
  code.align = "left";
  auto box = popupRow("...", 12);
  box.type = "textBox";
  popUp.show(std::nullopt, 140, "Cheats menu", {code, box},
             [&g] { g.popUp.setInput(frontendOf(g).secretMenu.execute(g.popUp.input)); });
  popUp.setInput("...");
}

void buildMainMenu(Room& room) {
  auto& g = room.game;
  auto& s = room.state<MainMenuState>();
  baseModuleInit(room);
  g.camera.pause();
  std::vector<eng::ObjPtr> objs;
  for (const auto& def : kMenuEntries) {
    MenuEntry e;
    e.def = &def;
    e.obj = room.obj(def.id);
    if (!e.obj) continue;
    s.entries.push_back(e);
    objs.push_back(e.obj);
  }
  // dragStep needs s.sel, and it is hooked in only further down, after the selector has been made.
  if (s.entries.empty()) return;
  g.camera.inquadraOggetto(*s.entries.front().obj, 0);
  g.animations.fadeIn(1000);

  s.sel = creaSelettoreTastiera(g, objs, true, true);
  s.sel->timeOutValue = kMenuLockMs;
  // The key slot belongs to the game, not to this room, so the handler holds the selector weakly
  // and does nothing once it is gone.
  std::weak_ptr<Selettore> wsel = s.sel;
  s.keys = [&g, wsel](const eng::KeyEvent& e) {
    if (menuBlocked(g)) return;
    if (auto sel = wsel.lock()) sel->onKeyPresssing(e);
  };
  g.util.onKeyForCurrentMenu = s.keys;
  for (auto& e : s.entries) {
    // Pointers to entries are taken only now that the vector is full; taken in the first loop,
    // they could dangle after a later push_back.
    MenuEntry* ep = &e;
    g.uiKit.createButton(e.obj, [&room, ep](const Json&) { activateEntry(room, *ep); });
    translateEntry(g, e);
  }
  // Set before scrollDown makes the first selection, so that the first word is faded in and framed
  // like any later one.
  s.sel->onSelected = [&room](const eng::ObjPtr& obj) {
    if (auto* e = entryOf(room.state<MainMenuState>(), obj)) onEntrySelected(room, *e);
  };
  s.sel->scrollDown();
  room.onFrameT.push_back([&room] { dragStep(room); });

  auto& settings = g.gameProgress.settings;
  if (!settings.contains("firstLaunchDone")) {
    room.showTutorial("move");
    // Saved now: leaving before any other settings save must not show the tutorial again.
    settings["firstLaunchDone"] = 1;
    g.gameProgress.saveSettings();
  }
  if (g.util.isIos)
    if (auto exit = room.obj("menuExit")) setObjFlag(*exit, "disabled", true);
  if (auto cat = room.obj("gatto"))
    g.uiKit.createButton(
        cat,
        [&room](const Json&) {
          // The count is not reset, so from the fifth tap on each tap asks for the console;
          // openConsole ignores it while a popup shows.
          if (++room.state<MainMenuState>().catTaps >= kConsoleTaps) openConsole(room);
        },
        true);
}

}  // namespace

void fillMainMenu(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  // Runs first, because objs2 and afterSceneLoad are assigned below and replace whatever it put
  // there.
  fillStanzaZefa(d, room);
  const auto& m = room.frame();
  std::vector<ObjDef> rows;
  // The words start at alpha 0 and stay hidden until onEntrySelected fades one in. "menuPlay" is
  // placed at centerX - 257, centerY + 25.
  for (const auto& e : kMenuEntries)
    rows.push_back(label(e.fallback)
                       .at(m.centerX() + e.dx, m.centerY() + e.dy)
                       .grp(6)
                       .id(e.id)
                       .align("center")
                       .size(e.size)
                       .alpha(0)
                       .extra("txtId", e.txtId));
  d.objs2 = std::move(rows);
  d.afterSceneLoad = [&room] { buildMainMenu(room); };
}

void registerMenuRooms(RoomRegistry& rooms) {
  rooms.add(std::string(kMenuBaseDir) + "splash", fillSplash);
  rooms.add(std::string(kMenuBaseDir) + "menu", fillMainMenu);
  rooms.addRoom("recap", fillRecap);
}

}  // namespace vg
