#include "game/game.hpp"

#include "game/episodes/episodes.hpp"
#include "game/foundation/selettore.hpp"
#include "game/frontend/menu_rooms.hpp"
#include "game/frontend/popup_menu.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

Game::Game(eng::Engine& e, GameOptions o) : Frontend(e, std::move(o)) {
  registerEpisodes(episodes);
  registerRooms(rooms);
  registerMenuRooms(rooms);
  adventureWiring.plugPanels();
}

Game::~Game() = default;

void Game::start() { entry.run(); }

// The modal popup: its title (and text id when known), its answers and the highlighted one (from 1).
Json Game::popupState() const {
  if (!popUp.isShowed) return nullptr;
  Json entries = Json::array();
  int selected = 0;
  if (popUp.buttons) {
    for (const auto& b : popUp.buttons->buttons)
      entries.push_back(dynamic_cast<const eng::Text*>(b.get()) ? static_cast<const eng::Text&>(*b).text()
                                                                : "");
    selected = popUp.buttons->getSelButtonIdx();
  }
  return Json{{"title", popUp.title()},
              {"titleId", popUp.titleId ? Json(*popUp.titleId) : Json()},
              {"entries", entries},
              {"selected", selected}};
}

// The front end: the menu room, the main menu's selected entry and the page shown with its cards.
Json Game::menuState() const {
  if (!menuScene.isOpen()) return nullptr;
  Json m{{"room", util.menu}, {"selected", menuScene.selectedEntry}, {"page", nullptr}};
  const auto& host = menuScene.popupMenu;
  if (host && host->isShowed() && host->cards())
    m["page"] = Json{{"name", host->pagePath()},
                     {"cards", host->cards()->buttons.size()},
                     {"card", host->cards()->getSelButtonIdx()},
                     {"back", host->back() && host->back()->getSelButtonIdx() > 0}};
  return m;
}

Json Game::state() const {
  Json s;
  s["time"] = engine.clock.now();
  s["scene"] = engine.scenes.current();
  s["music"] = soundMng.currentSong();
  s["popup"] = popupState();
  s["menu"] = menuState();
  s["keySlot"] = static_cast<bool>(util.onKeyForCurrentMenu);
  s["paused"] = util.isPaused;
  // The panel or screen on top (null when none) and what the settings panel shows.
  std::string panel;
  if (plotTwister.isShowed)
    panel = "plotTwister";
  else if (keyboardSettings.isShowed)
    panel = "keyboardSettings";
  else if (controllerSettings.isShowed)
    panel = "controllerSettings";
  else if (settings.isShowed())
    panel = settings.shownName();
  else if (aiutini.isShowed)
    panel = "hints";
  s["panel"] = panel.empty() ? Json() : Json(panel);
  s["settingsPanel"] = settings.isShowed() ? Json{{"lang", gameProgress.settingText("lang")},
                                                  {"volume", settings.shownVolume()}}
                                           : Json();
  // The open room: its name, index, input flag, the reference layer's x and its objects by id.
  const auto& room = baseSceneHelper.room();
  s["room"] = room ? Json(util.currentSceneName) : Json();
  s["sceneIdx"] = gameProgress.currentSceneIdx();
  const auto* gs = baseScene.current();
  s["input"] = gs && gs->roomInput;
  s["camera"] = room && camera.referenceLayer() ? Json(camera.referenceLayer()->x) : Json();
  Json objects = Json::object();
  if (room)
    for (const auto& [id, o] : room->oi) objects[id] = o && o->isVisible && !o->isRemoved();
  s["objects"] = objects;
  // The edge exits: where each leads and whether walking into it changes the room.
  Json exits = Json::object();
  if (room)
    for (const char* id : {"limitL", "limitR"})
      if (const auto* e = objExt(room->obj(id)); e && e->onView && e->onView->changeSceneToIdx)
        exits[id] = Json{{"to", *e->onView->changeSceneToIdx}, {"open", !e->onView->done}};
  s["exits"] = exits;
  // The controlled character (x, y in its layer; facing 1 right, -1 left) and the movement input.
  Json player;
  if (room && room->currentCharacter) {
    const auto& ch = *room->currentCharacter;
    const auto* sp = dynamic_cast<const SmartSprite*>(&ch);
    player = Json{{"x", ch.x},
                  {"y", ch.y},
                  {"seq", sp ? sp->currSeq() : std::string()},
                  {"facing", ch.xScale < 0 ? -1 : 1}};
  }
  s["player"] = player;
  s["joystick"] = Json{{"xDir", joystick.state.xDir},         {"yDir", joystick.state.yDir},
                       {"xSpeed", joystick.state.xSpeed},     {"ySpeed", joystick.state.ySpeed},
                       {"isMoving", joystick.state.isMoving}, {"isPaused", joystick.paused}};
  // Items held (grid order), the selection, goals and the on-screen buttons.
  Json inv = Json::array();
  if (room)
    for (const auto& [key, count] : inventory.heldInGridOrder())
      inv.push_back(Json{{"key", key}, {"count", count}});
  s["inventory"] = inv;
  const auto* sel = room ? inventory.getSelectedItem() : nullptr;
  s["selectedItem"] = sel ? Json(sel->key) : Json();
  Json goalList = Json::array();
  for (const auto& g : goals.entries()) goalList.push_back(Json{{"id", g.id}, {"done", g.done}});
  s["goals"] = goalList;
  Json buttons = Json::array();
  for (const auto& b : joystick.buttons)
    buttons.push_back(Json{{"key", b->tipoBottone},
                           {"shown", b->group && b->group->isVisible && b->isActive},
                           {"blinking", b->isBlinking}});
  s["buttons"] = buttons;
  // The adventure: the current hotspot, the line on the board, the choice list, the cinematic.
  auto* hv = room ? objExt(room->viewingItem) : nullptr;
  s["hotspot"] = hv ? Json(hv->id) : Json();
  Json line;
  if (auto l = lineDriver.shownLine()) line = Json{{"id", l->id}, {"talker", l->talker}, {"text", l->text}};
  s["line"] = line;
  Json choices;
  if (room && conversationChoiceMng.isVisible())
    choices =
        Json{{"ids", conversationChoiceMng.shownIds()}, {"highlighted", conversationChoiceMng.highlighted()}};
  s["choices"] = choices;
  s["cinematic"] = cinematic.isInCinematic();
  return s;
}

}  // namespace vg
