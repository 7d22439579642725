// A page of the popup host: a strip of cards the player browses with the keys or a drag. The
// play page and the achievements page are the two.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {

class Frontend;
class Selettore;

inline constexpr const char* kMenuPlayPage = "lib.src.scenes.menu.menuPlay";
inline constexpr const char* kMenuAchievementsPage = "lib.src.scenes.menu.menuAchievements";

class MenuPage {
 public:
  explicit MenuPage(Frontend& game) : game_(game) {}
  virtual ~MenuPage() = default;
  MenuPage(const MenuPage&) = delete;
  MenuPage& operator=(const MenuPage&) = delete;

  // Builds the page inside grp and returns its cards, in selector order.
  virtual std::vector<eng::ObjPtr> getMenu(eng::Group& grp) = 0;
  // After each move onto a card: the strip slides it to the middle of the view.
  virtual void onSelected(const eng::ObjPtr& card);
  // The page's own first selection; false when it has none (the host selects the first card).
  virtual bool onShowed(Selettore&) { return false; }

 protected:
  // The group that holds the cards (made by getMenu).
  std::shared_ptr<eng::Group> strip_;
  Frontend& game_;
};

// The page module of that path, or null for a path that names no page.
std::unique_ptr<MenuPage> makeMenuPage(Frontend& game, const std::string& path);

}  // namespace vg
