// `menuAchievements`: the achievements page of the popup host: how many are unlocked out of all,
// and a strip of cards to browse, locked ones greyed with "???". Nothing on it can be activated.
#pragma once
#include "game/frontend/menu_page.hpp"

namespace vg {

class MenuAchievements : public MenuPage {
 public:
  using MenuPage::MenuPage;
  std::vector<eng::ObjPtr> getMenu(eng::Group& grp) override;
};

}  // namespace vg
