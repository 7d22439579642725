// `gameSettings`: the game's fixed tables that belong to no single episode (base audio table,
// GUI paths and on-screen button rows, pinned inventory items, the new-game template, the
// play menu's episode cards) and the language lookups. The loader merges the included
// episodes' audio, item and language tables into it once, at start-up.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"
#include "game/foundation/table_rows.hpp"

namespace vg {

using eng::Json;
class Foundation;
struct EpisodeTable;

// One on-screen button: action, bar ("bottom" or "up"), slot from the centre (x 35 px), icon.
struct ButtonRow {
  std::string label;
  std::string yPos;
  int xPos = 0;
  std::string img;
};

// One card of the play menu; `urls` maps platform ("android", "ios", "win32") to the store page.
struct EpisodeCard {
  bool isAvailable = false;
  std::map<std::string, std::string> urls;
};

class GameSettings {
 public:
  explicit GameSettings(Foundation& game);

  AudioFiles audioFiles;

  // The development machine's project folder that the developer start-up packs (a build setting).
  std::string imgPath;
  std::string baseGuiPath = "lib/img/GUI/";
  std::string actionButtonIMG = "button_e.png";
  std::string action2ButtonIMG = "button_f.png";
  std::string inventarioButtonIMG = "button_i.png";
  std::string settingsButtonIMG = "button_o.png";
  std::string action3ButtonIMG = "button_z.png";
  std::string action4ButtonIMG = "button_h.png";

  std::vector<ButtonRow> buttons;
  std::vector<std::string> inventoryItemsManualPos;  // sos, obiettivi, yt
  InventoryItems inventoryItems;
  // The fields of a new progress record; a new game takes a copy.
  Json newGameSettings;
  std::vector<int> titoli;
  std::vector<EpisodeCard> availabilities;
  std::vector<LangEntry> allLangs;  // set by the loader from the included episodes
  Json decisions = Json::object();  // decisions of the timed decision panel; none in this build

  // The first language entry with that code, or null.
  const LangEntry* getLang(std::string_view code) const;
  // Its label, "" when there is none.
  std::string getLangDes(std::string_view code) const;
  // One diagnostic console line.
  void logBreadcrumb(std::string_view text);

  // The loader's merge of one included episode: its songs, effects and item rows replace rows of
  // the same key; its language list, when it has one, becomes the language list.
  void mergeEpisode(const EpisodeTable& episode);

 private:
  Foundation& game_;
};

}  // namespace vg
