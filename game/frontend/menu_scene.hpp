// `menu`: the menu scene, which hosts one menu room at a time (the title sequence or the main
// menu), and the three operations its rooms call: leave for the game, open a popup page, rebuild
// on the main menu. Leaving and rebuilding wait for the next frame, so the caller is never torn
// down under its own feet.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/scene/scenes.hpp"

namespace vg {

class Frontend;
class PopupMenu;

inline constexpr const char* kMenuBaseDir = "lib.src.scenes.menu.";

class MenuScene {
 public:
  explicit MenuScene(Frontend& game);
  ~MenuScene();
  MenuScene(const MenuScene&) = delete;
  MenuScene& operator=(const MenuScene&) = delete;

  // Leaves the menu for the game scene on the next frame. The caller has prepared the episode.
  // When the game scene would have no room to open in this build, the menu is rebuilt instead.
  void goToGame(const std::string& episodeId, bool newGame);
  // Opens the page module over the menu room's main frame; onClose runs when the page closes.
  void showPopup(const std::string& pagePath, std::function<void()> onClose);
  // Rebuilds the menu scene on the main menu, on the next frame.
  void goToMenu();

  // The popup host last opened by showPopup (gone with the menu scene).
  std::shared_ptr<PopupMenu> popupMenu;
  // Set by the popup host while a page shows: the page's card moves.
  bool popUpShowed = false;
  std::function<void()> scrollUp, scrollDown;
  // The main menu's selected entry ("menuPlay", ...), "" elsewhere.
  std::string selectedEntry;

  // Called by the scene instance.
  void created();
  void destroyed();
  bool isOpen() const { return open_; }

 private:
  enum class Pending { none, game, menu };
  void onFrame();
  void carryOut(Pending p);

  Frontend& game_;
  Pending pending_ = Pending::none;
  bool open_ = false;
  eng::ListenerId frameId_ = 0;
};

}  // namespace vg
