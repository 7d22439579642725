// `popupMenu`: the popup page host of the main menu. Lays a page of cards over the menu room with
// a back label, makes the cards and the label keyboard selectors and routes the keys between them.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "game/foundation/shared_state.hpp"

namespace vg {

class Frontend;
class MenuPage;
class Selettore;

class PopupMenu {
 public:
  explicit PopupMenu(Frontend& game);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Shows the page inside parent (the menu room's main frame, so it follows the camera's zoom).
  void show(const std::string& pagePath, eng::Group& parent, std::function<void()> onClose);
  // Closes at once: the key slot is emptied, the page removed and the closing callback run.
  void hide();
  // The menu scene is gone: drop everything without running anything.
  void forget();

  bool isShowed() const { return shown_; }
  const std::string& pagePath() const { return path_; }
  const std::shared_ptr<Selettore>& cards() const { return cards_; }
  const std::shared_ptr<Selettore>& back() const { return back_; }
  const eng::ObjPtr& lastSelectedItem() const { return lastSelected_; }

 private:
  void route(const eng::KeyEvent& e);
  void closeByBack();
  void reselectCard();

  Frontend& game_;
  std::string path_;
  std::unique_ptr<MenuPage> page_;
  std::shared_ptr<eng::Group> grp_;
  std::function<void()> onClose_;
  KeyHandler prevHandler_;
  std::shared_ptr<Selettore> cards_, back_;
  eng::ObjPtr lastSelected_;
  bool shown_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vg
