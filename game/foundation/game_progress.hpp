// `gameProgress`: the state that outlives a room. The progress record of the episode being
// played, the user's settings, a scratch record that is never saved, and the conversation
// history; the episode's save files, new game, load and save, and play time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"

namespace vg {

using eng::Json;
class Foundation;

inline constexpr const char* kSettingsFile = "settings.txt";
inline constexpr std::size_t kHistoryKept = 50;

// An entry the history panel can show: an object whose "id" and "text", when there, are texts and
// whose "col", when there, is three numbers.
bool isHistoryEntry(const Json& entry);
// A history the panel can show: an array of such entries.
bool isHistory(const Json& history);

class GameProgress {
 public:
  explicit GameProgress(Foundation& game);

  // The records. Rooms add keys of their own; read them through the accessors below.
  Json progress = Json::object();
  Json settings = Json::object();
  Json tmp = Json::object();           // scratch, never saved: tempo, lastCharacterSpeed, holdOn
  Json conversations = Json::array();  // history entries, oldest first
  int gameOverCount = 0;
  // Whether this build has a room for a scene id (set by the runtime). A loaded save standing in
  // the roomless stretch before the outro (the ship act) is read as the outro, so Continue has a
  // room to open.
  std::function<bool(const std::string& sceneId)> hasRoom;

  // Empties progress, tmp and conversations and names the episode's files; writes nothing.
  void prepareFile(const std::string& episodeId);
  // progress becomes a copy of the new-game template; history and tmp empty; writes nothing.
  void newGame();
  // Loads the episode's progress (a new game when there is no usable save) and its history.
  void load();
  void continueGame() { load(); }
  // The progress file's content, or nothing.
  std::optional<Json> readSaveData();
  // Writes the progress file, then the history file with the last 50 entries. False when a write failed.
  bool save();
  // Loads "settings.txt" on the first call of the run (defaults when missing); later calls do nothing.
  void loadSettings();
  bool saveSettings();
  // The episode's progress file loads as a record with a scene index of its room list.
  bool canContinue(const std::string& episodeId);
  // prevSceneIdx takes currentSceneIdx, then currentSceneIdx takes idx; writes nothing.
  void changeScene(int idx);
  // One second of play time.
  void updateTime();
  double getDifficolta();
  void setVar(const std::string& name, Json value);
  // The progress field, null when absent.
  Json getVar(std::string_view name) const;
  // Credits of the language entry of settings.lang ("" when none).
  std::string getCredits() const;
  std::vector<std::string> getLangList() const;

  // The default settings record (firstDay: when the module was built).
  Json defaultSettings() const;

  // Typed reads with defaults; never index a missing key.
  int currentSceneIdx() const { return intVar("currentSceneIdx", 1); }
  int prevSceneIdx() const { return intVar("prevSceneIdx", 1); }
  int intVar(std::string_view name, int dflt) const;
  double numberVar(std::string_view name, double dflt) const;
  // A flag counts as set when the record holds any value other than false.
  bool isFlagSet(std::string_view name) const;
  // A settings field as a number, dflt when absent or not a number.
  double settingNumber(std::string_view name, double dflt) const;
  std::string settingText(std::string_view name, std::string dflt = {}) const;

  const std::string& episodeId() const { return episodeId_; }
  const std::string& progressFile() const { return progressFile_; }  // "ep1.txt"
  const std::string& historyFile() const { return historyFile_; }    // "conversations_ep1.txt"
  bool settingsLoaded() const { return settingsLoaded_; }

 private:
  bool wrap() const;
  // A record that the episode can be played from: an object whose currentSceneIdx names a room.
  bool isUsableSave(const Json& record, const std::string& episodeId, bool report);
  // Keeps a damaged file aside before anything can overwrite it; false when it is damaged and
  // could not be moved.
  bool keepAsideIfDamaged(const std::string& name, bool wantArray);
  void outroForMissingRoom();

  Foundation& game_;
  std::string episodeId_;
  std::string progressFile_;
  std::string historyFile_;
  bool settingsLoaded_ = false;
  std::int64_t firstDay_ = 0;
};

}  // namespace vg
