// `menuPlay`: the play page of the popup host, one card per episode. An included episode's card
// continues its saved game or starts it anew, then leaves the menu for the game scene.
#pragma once
#include <cstdint>
#include <optional>

#include "game/frontend/menu_page.hpp"

namespace vg {

// Whole hours away when more than three hours have passed since lastPlayed, -1 otherwise.
int hoursAway(std::optional<std::int64_t> lastPlayed, std::int64_t now);

class MenuPlay : public MenuPage {
 public:
  using MenuPage::MenuPage;
  std::vector<eng::ObjPtr> getMenu(eng::Group& grp) override;
  bool onShowed(Selettore& cards) override;

  // The card's episode: continue or new game (asking first when a save exists).
  void startEpisode(int n);
  // Prepares the episode's save and the recap decision and leaves for the game scene.
  void startGame(int n, bool newGame);

 private:
  eng::ObjPtr buildCard(int n, float x, float y);
  void selectCard(const eng::ObjPtr& card);
  void askNewGame(int n);
  std::vector<eng::ObjPtr> cards_;
};

}  // namespace vg
