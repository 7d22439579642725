/*
 * Runs the menu scene and carries out requests to leave or rebuild it. The registered scene
 * instance marks the menu open or closed and has the base scene helper build the room named in
 * util.menu. goToGame and goToMenu only record a request; the enterFrame listener picks it up,
 * removes the scene and enters the next one. Popup pages are hosted over the current room's main
 * frame.
 */
#include "game/frontend/menu_scene.hpp"

#include "game/foundation/scene_names.hpp"
#include "game/frontend/context.hpp"
#include "game/frontend/menu_rooms.hpp"
#include "game/frontend/popup_menu.hpp"
#include "game/runtime/room.hpp"

namespace vg {

MenuScene& menuSceneOf(Room& room) { return frontendOf(room.game).menuScene; }

namespace {

class MenuSceneInstance : public eng::Scene {
 public:
  explicit MenuSceneInstance(Frontend& game) : game_(game) {}
  void create() override {
    auto& util = game_.util;
    util.menuBaseDir = kMenuBaseDir;
    util.isInMenu = true;
    // Comes before init, because requests and popups are ignored until the scene is marked open.
    game_.menuScene.created();
    game_.baseSceneHelper.init(util.menu, view.get());
    game_.soundMng.playMusic("menu");
  }
  void destroy() override {
    game_.util.isInMenu = false;
    // Lets go of the popup host before the helper tears down the room it was shown over.
    game_.menuScene.destroyed();
    game_.baseSceneHelper.destroy();
  }

 private:
  Frontend& game_;
};

}  // namespace

MenuScene::MenuScene(Frontend& game) : game_(game) {
  Frontend* g = &game_;
  game_.engine.scenes.registerScene(kMenuSceneName, [g] { return std::make_shared<MenuSceneInstance>(*g); });
  frameId_ = game_.engine.events.enterFrame.add([this](double) { onFrame(); });
}

MenuScene::~MenuScene() {
  // The listener captures this, so it must not outlive the object.
  if (frameId_) game_.engine.events.enterFrame.remove(frameId_);
}

void MenuScene::created() {
  open_ = true;
  pending_ = Pending::none;
}

void MenuScene::destroyed() {
  open_ = false;
  if (popupMenu) popupMenu->forget();
  popupMenu.reset();
  popUpShowed = false;
  scrollUp = scrollDown = nullptr;
  selectedEntry.clear();
}

void MenuScene::goToGame(const std::string& episodeId, bool newGame) {
  game_.util.print("goToGame " + episodeId + (newGame ? " (new game)" : " (continue)"));
  // The first request wins until the next frame; later ones, and those made while the menu is
  // closed, are dropped.
  if (open_ && pending_ == Pending::none) pending_ = Pending::game;
}

void MenuScene::goToMenu() {
  if (open_ && pending_ == Pending::none) pending_ = Pending::menu;
}

void MenuScene::showPopup(const std::string& pagePath, std::function<void()> onClose) {
  auto room = game_.baseSceneHelper.room();
  if (!open_ || !room || !room->mainFrame) return;
  popupMenu = std::make_shared<PopupMenu>(game_);
  popupMenu->show(pagePath, *room->mainFrame, std::move(onClose));
}

void MenuScene::onFrame() {
  if (pending_ == Pending::none) return;
  const Pending p = pending_;
  // Cleared before carryOut; cleared afterwards, it would wipe out a request made while the scenes
  // change.
  pending_ = Pending::none;
  carryOut(p);
}

void MenuScene::carryOut(Pending p) {
  auto& engine = game_.engine;
  auto& util = game_.util;
  if (p == Pending::game && !game_.baseSceneHelper.canOpenRoom()) {
    // The saved room (or the recap) is not part of this build: entering would end on the error
    // popup, so the player stays in the menu.
    util.print("goToGame: scene index " + std::to_string(game_.gameProgress.currentSceneIdx()) +
               (util.showRecap ? " (recap)" : "") + " has no room in this build: back to the main menu");
    util.showRecap = false;
    p = Pending::menu;
  }
  game_.popUp.hide();
  engine.scenes.removeScene(kMenuSceneName);
  if (p == Pending::game) {
    engine.scenes.gotoScene(kGameSceneName);
  } else {
    // create hands util.menu to the room helper, so the name has to be set before the scene is
    // entered.
    util.menu = "menu.menu";
    engine.scenes.gotoScene(kMenuSceneName);
  }
}

}  // namespace vg
