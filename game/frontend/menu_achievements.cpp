/*
 * Builds the achievements page: a title with the unlocked count, a note, and a strip with one card
 * per achievement id. The cards are returned in the order of ach.all, the same order in which they
 * are laid out along strip_, and the base class slides that strip to bring the selected card into
 * view.
 */
#include "game/frontend/menu_achievements.hpp"

#include <algorithm>

#include "game/foundation/util_color.hpp"
#include "game/frontend/context.hpp"

namespace vg {

namespace {

constexpr eng::Color kAchTitleColor{1, 0.75f, 0.6f, 1};
constexpr eng::Color kAchNoteColor{0.6f, 0.6f, 0.6f, 1};

}  // namespace

std::vector<eng::ObjPtr> MenuAchievements::getMenu(eng::Group& grp) {
  auto& display = game_.engine.display;
  auto& ui = game_.uiKit;
  auto& txt = game_.txtMng;
  const auto& ach = game_.achievements;
  const auto& m = display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  grp.y -= 20;

  // With 3 of 12 unlocked the title ends in " (3/12)".
  const std::string count =
      " (" + std::to_string(ach.unlockedCount()) + "/" + std::to_string(ach.all.size()) + ")";
  auto title = ui.createResizedLabel(&grp, txt.getStory(153) + count, cx, cy - 40, "center", 7);
  title->fill = eng::Paint::solid(kAchTitleColor);
  // Completion is tested before the empty case. With some but not all unlocked the note stays
  // empty, though its label is still made.
  std::string note;
  if (ach.isCompleted())
    note = txt.getStory(250) + "\n" + txt.getStory(252);
  else if (ach.unlockedCount() == 0)
    note = txt.getStory(251);
  auto noteLabel = ui.createResizedLabel(&grp, note, cx, cy + 35, "center", 5);
  noteLabel->fill = eng::Paint::solid(kAchNoteColor);

  strip_ = display.newGroup(&grp);
  std::vector<eng::ObjPtr> cards;
  int i = 0;
  for (int id : ach.all) {
    ++i;
    const bool unlocked =
        std::find(ach.unlockedList.begin(), ach.unlockedList.end(), id) != ach.unlockedList.end();
    auto card = display.newGroup(strip_.get());
    // i is already 1 for the first card, so that card sits at cx and the second at cx + 150, which
    // leaves a gap of 10 between cards 140 wide.
    card->x = cx - 150 + 150.0f * i;
    card->y = cy + 5;
    card->vars["id"] = i;
    card->vars["achievement"] = id;
    card->vars["unlocked"] = unlocked;
    auto bg = display.newRect(card.get(), 0, 0, 140, 40);
    bg->alpha = unlocked ? 0.2f : 0.1f;
    // The achievement's id names the picture file and is also the id of its title text.
    auto pic = game_.imgLoader.createNewImage("lib/img/oggetti/achievements/" + std::to_string(id) + ".jpg",
                                              -50, 0, card.get());
    pic->xScale = pic->yScale = 0.5f;
    auto name = ui.createResizedLabel(card.get(), unlocked ? txt.getStory(id) : std::string("???"), 20, -10,
                                      "left", 7, {}, 95);
    if (!unlocked) {
      name->alpha = 0.3f;
      setFillColor(pic.get(), Json::array({0.25, 0.25, 0.25}));
      pic->effect = "filter.grayscale";
    }
    // The selector's highlight tints the card, not its picture and label.
    for (eng::DisplayObject* o :
         {static_cast<eng::DisplayObject*>(bg.get()), static_cast<eng::DisplayObject*>(pic.get()),
          static_cast<eng::DisplayObject*>(name.get())})
      o->vars["noColor"] = true;
    cards.push_back(card);
  }
  return cards;
}

}  // namespace vg
