/*
 * A map item is drawn over the room with its clues, and play is paused until it is closed. showMap
 * finds the map's row, builds everything in one group and hands the keyboard to a selector holding
 * just the exit button; closeMap undoes this. They share a MapViewerState kept by the room, whose
 * open flag allows one map at a time. The exit button and the room's freeze hook run the same
 * closing action.
 */
#include "game/episodes/ep1/map_viewer.hpp"

#include <array>
#include <vector>

#include "game/foundation/img_loader.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/foundation/util_color.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

struct MapDef {
  const char* key;
  std::array<float, 3> tint;
  std::array<float, 4> glow;
  const char* target;
  std::vector<int> label;  // the map's name first, then its clues
};

// Built once and kept for the program's life, so the pointers mapDef returns stay valid.
const std::vector<MapDef>& mapDefs() {
  static const std::vector<MapDef> defs = {
      {"mappaTesoro",
       {0.5f, 0.6f, 1},
       {1, 0.9f, 0, 0.5f},
       "lib/img/scenes/tarnholm/spiaggia/forziere.png",
       {7034, 102513, 102519, 102520, 102521}},
      {"mappaFonte",
       {0.2f, 0.8f, 0.8f},
       {0, 0.9f, 1, 0.5f},
       "lib/img/scenes/tarnholm/spiaggia/fonte.png",
       {7035, 102512, 102517, 102518}},
      {"mappaCipolle",
       {0.8f, 0.2f, 0.8f},
       {1, 0, 0.9f, 0.5f},
       "lib/img/scenes/tarnholm/spiaggia/barili.png",
       {7033, 102511, 102514, 102515, 102516, 102522}},
  };
  return defs;
}

const MapDef* mapDef(const std::string& key) {
  for (const auto& d : mapDefs())
    if (key == d.key) return &d;
  return nullptr;
}

// What a shown map keeps until its exit.
struct MapViewerState {
  std::shared_ptr<Selettore> selector;
  // The key handler in place before the map opened, put back on closing.
  std::function<void(const eng::KeyEvent&)> previousKeys;
  bool open = false;
};

void closeMap(Room& room, const std::weak_ptr<eng::Group>& weak) {
  auto& s = room.state<MapViewerState>();
  if (!s.open) return;
  // Cleared before anything else, so a second trigger, such as a freeze after the button, returns
  // at once.
  s.open = false;
  auto& g = room.game;
  if (auto grp = weak.lock()) {
    eng::TweenParams fade;
    fade.time = 400;
    fade.set("alpha", 0);
    // The group is held weakly, since it may vanish with the room before the 400 ms fade ends.
    fade.onComplete = [weak] {
      if (auto gr = weak.lock()) gr->removeSelf();
    };
    g.engine.transitions.to(grp, std::move(fade));
  }
  // The weak pointer can belong to the closure stored here, so it must not be read after this
  // line.
  room.decl.onFreeze = nullptr;
  g.util.onKeyForCurrentMenu = std::move(s.previousKeys);
  s.previousKeys = nullptr;
  s.selector.reset();
  // Play resumes 500 ms after closing, 100 ms after the fade has ended.
  g.util.makeTimer(500, [&room] {
    if (!room.tornDown) room.endCinematicAndResume();
  });
}

}  // namespace

// Asks the table showMap uses, so a map added there is known to both.
bool isMapItem(const std::string& key) { return mapDef(key) != nullptr; }

void showMap(Room& room, const std::string& key) {
  const MapDef* def = mapDef(key);
  auto& s = room.state<MapViewerState>();
  // All refusals come before anything is drawn or paused, so a wrong key, an open map or a missing
  // front group changes nothing.
  if (!def || s.open || !room.frontGroup) return;
  auto& g = room.game;
  auto& d = g.engine.display;
  const float cx = d.metrics.centerX(), cy = d.metrics.centerY();
  auto grp = d.newGroup(room.frontGroup.get());
  auto map = g.imgLoader.createNewImage("lib/img/oggetti/mappa.png", cx, cy, grp.get());
  room.startCinematicAndPause();

  std::weak_ptr<eng::Group> weak = grp;
  // A weak pointer, because the exit button lives inside the group and its callback must not keep
  // that group alive.
  auto exitAction = [&room, weak] { closeMap(room, weak); };
  auto exit = g.uiKit.exitPuzzleButton(grp.get(), [exitAction](const Json&) { exitAction(); });
  s.open = true;
  s.selector = creaSelettoreTastiera(g, {exit}, false, false);
  // Must be saved before the next line replaces it.
  s.previousKeys = g.util.onKeyForCurrentMenu;
  g.util.onKeyForCurrentMenu = s.selector->keyHandler();
  s.selector->select(exit);
  room.decl.onFreeze = exitAction;

  // The name gets an extra line break, which leaves a blank line before the clues. "mappaFonte"
  // gives text 7035, a blank line, then 102512, 102517 and 102518 on lines of their own.
  std::string text = g.txtMng.getStory(def->label.front()) + "\n";
  for (std::size_t i = 1; i < def->label.size(); ++i) text += "\n" + g.txtMng.getStory(def->label[i]);
  auto label = g.uiKit.createResizedLabel(grp.get(), text, cx, cy - 50, "center", 9, {}, 180, 200);
  label->anchorY = 0;
  auto glow = g.imgLoader.createNewImage("lib/img/oggetti/luceTonda.png", cx, cy + 20, grp.get());
  setFillColor(map.get(), Json::array({def->tint[0], def->tint[1], def->tint[2]}));
  setFillColor(glow.get(), Json::array({def->glow[0], def->glow[1], def->glow[2], def->glow[3]}));
  glow->alpha = 0.5f;
  auto target = g.imgLoader.createNewImage(def->target, cx, cy, grp.get());
  target->alpha = 0.35f;
  // The glow and the target were added after the label and would otherwise cover it.
  grp->toFront(label.get());
}

}  // namespace vg::ep1
