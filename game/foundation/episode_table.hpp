// The episode table: everything that differs from one episode to the next. Built once by its
// episode's function and never written at run time.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/table_rows.hpp"

namespace vg {

class Room;  // the room API, defined by the runtime

struct HintQuestion {
  int domanda = 0;        // the question (text id), shown as a choice
  int risposta = 0;       // the answer line (text id)
  std::string showAfter;  // story flag that must be set first; "" for none
  std::string doneBy;     // story flag that retires the question; "" for none
};

struct HintTopic {
  std::string id;         // interactive object whose hotspot is the puzzle
  std::string soluzioni;  // walkthrough link: the video address, "?t=" and the start second
  std::vector<HintQuestion> domande;
};

// Hooks take the room table and act only through it. They stay empty until the room table's
// operations exist, so callers test them before calling (doIfFunction).
using RoomHook = std::function<void(Room&)>;
using SpecialItemsHook = std::function<void(Room&, const std::string& itemKey)>;

struct EpisodeTable {
  std::string id;                   // "ep1"
  std::vector<std::string> scenes;  // scene ids by scene index (1-based in the game)
  std::string prefix;               // "1_tarnholm."; "" in a placeholder
  RoomHook importunatoreCheck;
  RoomHook odioMinigiochiCheck;
  RoomHook coseStrane;            // run at the start of every room
  SpecialItemsHook specialItems;  // the self-use item scripts (and the net)
  std::string videoBase;          // walkthrough video when no hint topic gives one
  std::vector<HintTopic> aiutini;
  AudioFiles audioFiles;
  InventoryItems inventoryItems;
  int defaultAnswer = 8000;
  std::vector<LangEntry> allLangs;
  // Placeholders carry no audio, item or language tables; the merge skips what is absent.
  bool hasAudio = false, hasItems = false, hasLangs = false;

  int sceneCount() const { return static_cast<int>(scenes.size()); }
  bool isValidIdx(int idx) const { return idx >= 1 && idx <= sceneCount(); }
  // The scene id at a 1-based scene index; nothing outside the list.
  std::optional<std::string> sceneIdAt(int idx) const;
  // The 1-based index of a full scene id ("1_tarnholm.citta.porto"); 0 when absent.
  int indexOfScene(std::string_view sceneId) const;
  // The 1-based index of a room name after the prefix ("citta.porto", "intro"); 0 when absent.
  int indexOfName(std::string_view name) const;
};

}  // namespace vg
