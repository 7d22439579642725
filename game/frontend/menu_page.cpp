/*
 * Slides a page's strip to the selected card and makes the page object for a module path.
 */
#include "game/frontend/menu_page.hpp"

#include "game/frontend/context.hpp"
#include "game/frontend/menu_achievements.hpp"
#include "game/frontend/menu_play.hpp"

namespace vg {

void MenuPage::onSelected(const eng::ObjPtr& card) {
  if (!strip_ || !card) return;
  auto& tr = game_.engine.transitions;
  tr.cancel(strip_.get());
  eng::TweenParams p;
  p.time = 400;
  // A card at x 350 moves the strip to -150, so the card lands at 200.
  p.set("x", 200 - card->x);
  tr.to(strip_, std::move(p));
}

std::unique_ptr<MenuPage> makeMenuPage(Frontend& game, const std::string& path) {
  if (path == kMenuPlayPage) return std::make_unique<MenuPlay>(game);
  if (path == kMenuAchievementsPage) return std::make_unique<MenuAchievements>(game);
  return nullptr;
}

}  // namespace vg
