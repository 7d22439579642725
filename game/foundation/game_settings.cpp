/*
 * Fills the tables shared by the whole game in one constructor: base audio, on-screen button rows,
 * three pinned items, the new-game template and the episode cards. mergeEpisode then lays an
 * episode's own rows over them, so it has to run before that episode's songs, items or languages
 * are looked up. Languages have no base rows: while the list is empty, getLang returns null and
 * getLangDes an empty text.
 */
#include "game/foundation/game_settings.hpp"

#include "game/foundation/context.hpp"
#include "game/foundation/episode_table.hpp"
#include "game/foundation/item_keys.hpp"

// The development machine's project folder packed by the developer start-up; a build setting
// (-DVG_DEV_PROJECT_DIR=...).
#ifndef VG_DEV_PROJECT_DIR
#define VG_DEV_PROJECT_DIR "C:/progetti/velatri/Project"
#endif

namespace vg {

namespace game_settings_detail {

AudioFiles baseAudio() {
  const std::string effects = "lib/sounds/effects/";
  AudioFiles a;
  a.canzoni["menu"] = "lib/sounds/soundtrack/menu.wav";
  const std::initializer_list<std::tuple<const char*, const char*, bool>> rows = {
      {"gatto", "gatto.mp3", false},
      {"pugno", "pugno.mp3", false},
      {"fiammiferi", "fiammiferi.mp3", false},
      {"fuocoVoodoo", "fuocoVoodoo.mp3", false},
      {"pioggia", "pioggia.mp3", true},
      {"lancia", "lancia.mp3", false},
      {"passi", "passi.mp3", true},
      {"passi2", "passi2.mp3", true},
      {"passiNPC", "passi.mp3", true},  // the same file as passi, on its own channel
      {"inventarioApri", "inventarioApri.mp3", true},
      {"pagina", "pagina.mp3", false},
  };
  // The rows hold bare file names and the shared folder is put in front here, so "pioggia" becomes
  // "lib/sounds/effects/pioggia.mp3" with its flag true.
  for (const auto& [name, file, keep] : rows) a.effetti[name] = EffectRow{effects + file, keep};
  return a;
}

}  // namespace game_settings_detail

GameSettings::GameSettings(Foundation& game) : game_(game) {
  audioFiles = game_settings_detail::baseAudio();
  imgPath = VG_DEV_PROJECT_DIR;

  // The icon names are copied from the members, whose defaults are set before this body runs;
  // changing a member later leaves its row as it is.
  buttons = {
      {"ee", "bottom", 5, actionButtonIMG}, {"ff", "bottom", -5, action2ButtonIMG},
      {"oo", "up", 5, settingsButtonIMG},   {"ii", "up", -5, inventarioButtonIMG},
      {"hh", "up", 3, action4ButtonIMG},
  };

  // The same three keys stand in the item table and in allItems of the template below, where each
  // has the value 1, so the three places must stay in step.
  inventoryItemsManualPos = {kItemSos, kItemObiettivi, kItemYt};
  inventoryItems[kItemSos] =
      InventoryItemDef{"lib/img/oggetti/inventario/sos.png", 7999, {}, {}, true, {}, {}, {}, {}};
  inventoryItems[kItemObiettivi] =
      InventoryItemDef{"lib/img/oggetti/inventario/obiettivi.png", 7998, {}, {}, true, {}, {}, {}, {}};
  inventoryItems[kItemYt] =
      InventoryItemDef{"lib/img/oggetti/inventario/yt.png", 152, {}, {}, true, {}, {}, {}, {}};

  newGameSettings = Json::object();
  newGameSettings["interactiveObjects"] = Json::object();
  newGameSettings["takenItems"] = Json::object();
  newGameSettings["sceneVars"] = Json::object();
  newGameSettings["allItems"] = Json{{kItemSos, 1}, {kItemObiettivi, 1}, {kItemYt, 1}};
  newGameSettings["goals"] = Json::array();
  newGameSettings["prevSceneIdx"] = 1;
  newGameSettings["currentSceneIdx"] = 1;
  newGameSettings["tempo"] = 0;
  newGameSettings["wrongItemsCount"] = 0;

  titoli = {280, 281, 282, 283, 284, 285, 286};

  // Store pages opened for an episode that is not in the build (settings of ours).
  EpisodeCard first;
  first.isAvailable = true;
  first.urls = {{"android", "https://vesperglass.example/store/android"},
                {"ios", "https://vesperglass.example/store/ios"},
                {"win32", "https://vesperglass.example/store/desktop"}};
  // The second card keeps the default isAvailable, false, and gets its own copy of the addresses.
  EpisodeCard second;
  second.urls = first.urls;
  availabilities = {first, second};
}

// The result points into allLangs, so it is good only until mergeEpisode replaces that list.
const LangEntry* GameSettings::getLang(std::string_view code) const {
  for (const auto& l : allLangs)
    if (l.code == code) return &l;
  return nullptr;
}

std::string GameSettings::getLangDes(std::string_view code) const {
  const LangEntry* l = getLang(code);
  return l ? l->label : std::string();
}

void GameSettings::logBreadcrumb(std::string_view text) { game_.console.line(std::string(text)); }

void GameSettings::mergeEpisode(const EpisodeTable& episode) {
  if (episode.hasAudio) {
    mergeRows(audioFiles.canzoni, episode.audioFiles.canzoni);
    mergeRows(audioFiles.effetti, episode.audioFiles.effetti);
  }
  if (episode.hasItems) mergeRows(inventoryItems, episode.inventoryItems);
  // The list is replaced whole, not joined: when two episodes both bring languages, only those of
  // the one merged last remain.
  if (episode.hasLangs) allLangs = episode.allLangs;
}

}  // namespace vg
