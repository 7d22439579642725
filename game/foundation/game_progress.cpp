/*
 * Holds the player's state as JSON records: the progress of one episode, its conversation history,
 * a scratch record and the settings shared by all episodes. prepareFile picks the episode's file
 * names and must run before load or save, which otherwise log and give up. Load either merges a
 * usable save into progress or starts a new game, and save writes progress and the newest history
 * entries. Settings follow their own path and are read from disk once. The getters tolerate
 * missing or wrongly typed values by falling back to a default.
 */
#include "game/foundation/game_progress.hpp"

#include <algorithm>
#include <cmath>

#include "game/foundation/context.hpp"

namespace vg {

namespace game_progress_detail {

// A whole number stored as any JSON number; nothing otherwise.
std::optional<std::int64_t> wholeNumber(const Json& v) {
  if (v.is_number_integer() || v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The bound lies below 2^53, where a double still holds each whole number exactly, and keeps
    // the cast in range. 3.0 gives 3; 3.5, NaN and infinity give nothing.
    if (std::isfinite(d) && std::floor(d) == d && std::abs(d) < 9e15) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

// The pointer leads into obj, so use it before obj is changed or destroyed. Null stands for both
// an absent key and a record that is not an object.
const Json* member(const Json& obj, std::string_view name) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string(name));
  return it == obj.end() ? nullptr : &*it;
}

// A JSON number as an int, clamped, so a hand-edited huge value cannot overflow.
int clampInt(const Json& v, int dflt) {
  if (!v.is_number()) return dflt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return dflt;
  if (d > 2e9) return 2000000000;
  if (d < -2e9) return -2000000000;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(d);
}

// The JSON library gives signed, unsigned and floating numbers different types, so numbers are
// matched first: 7.5 may stand where the default is 10, but "10" or true may not.
bool sameKind(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

}  // namespace game_progress_detail

// Absent fields are fine; only a present field of the wrong type fails. A null "id" is therefore
// damaged, while an empty object passes. "col" needs exactly three numbers.
bool isHistoryEntry(const Json& entry) {
  if (!entry.is_object()) return false;
  for (const char* key : {"id", "text"})
    if (auto it = entry.find(key); it != entry.end() && !it->is_string()) return false;
  if (auto col = entry.find("col"); col != entry.end()) {
    if (!col->is_array() || col->size() != 3) return false;
    for (const Json& c : *col)
      if (!c.is_number()) return false;
  }
  return true;
}

bool isHistory(const Json& history) {
  return history.is_array() && std::all_of(history.begin(), history.end(), isHistoryEntry);
}

GameProgress::GameProgress(Foundation& game) : game_(game), firstDay_(game.engine.wall.now()) {}

bool GameProgress::wrap() const { return game_.util.criptaSalvataggi; }

Json GameProgress::defaultSettings() const {
  Json s = Json::object();
  s["partiteGiocate"] = 1;
  s["volume"] = 10;
  s["vibrazione"] = 1;
  s["hotspot"] = 1;
  s["velocitaDialoghi"] = 2;
  s["specs"] = 0;
  s["tremolio"] = 1;
  s["difficolta"] = 1;
  s["completedEpisodes"] = Json::object();
  s["firstDay"] = firstDay_;
  return s;
}

// "ep1" gives "ep1.txt" and "conversations_ep1.txt". The records are emptied here because load
// merges into them, and leftovers from another episode would otherwise survive. Settings are left
// alone.
void GameProgress::prepareFile(const std::string& episodeId) {
  progress = Json::object();
  tmp = Json::object();
  conversations = Json::array();
  gameOverCount = 0;
  game_.console.line("gameProgress.prepareFile " + episodeId);
  episodeId_ = episodeId;
  progressFile_ = episodeId + ".txt";
  historyFile_ = "conversations_" + episodeId + ".txt";
}

void GameProgress::newGame() {
  progress = game_.gameSettings.newGameSettings;  // a deep copy: the template never changes
  if (!progress.is_object()) progress = Json::object();
  conversations = Json::array();
  tmp = Json::object();
  if (!progress.contains("tempo")) progress["tempo"] = 0;
}

// With 12 rooms, indexes 1 to 12 pass; 0, 13, 2.5 and a missing index do not. For an episode
// without a table, being an object is enough. The report flag only controls the log line.
bool GameProgress::isUsableSave(const Json& record, const std::string& episodeId, bool report) {
  if (!record.is_object()) return false;
  auto table = game_.episodes.load(episodeId);
  if (!table) return true;  // no room list to check against
  const Json* idx = game_progress_detail::member(record, "currentSceneIdx");
  auto n = idx ? game_progress_detail::wholeNumber(*idx) : std::nullopt;
  if (n && *n >= 1 && *n <= table->sceneCount()) return true;
  if (report)
    game_.console.line("gameProgress: currentSceneIdx " + (idx ? idx->dump() : std::string("missing")) +
                       " is outside the room list of " + episodeId + " (" +
                       std::to_string(table->sceneCount()) + " rooms): no save");
  return false;
}

void GameProgress::load() {
  if (progressFile_.empty()) {
    game_.console.line("gameProgress.load: no episode prepared");
    return;
  }
  if (!progress.is_object()) progress = Json::object();

  Loaded saved = game_.loadsave.loadChecked(progressFile_);
  if (saved.status == FileStatus::ok && isUsableSave(saved.value, episodeId_, true)) {
    // Merges key by key, so a field already in progress stays unless the save has it too. The
    // outro check must come afterwards, since it depends on the loaded scene index.
    for (const auto& [k, v] : saved.value.items()) progress[k] = v;
    outroForMissingRoom();
  } else {
    // Anything on disk that is not a usable save is kept, not overwritten by the next save.
    if (saved.status != FileStatus::missing) game_.loadsave.keepAside(progressFile_);
    newGame();
  }

  Loaded history = game_.loadsave.loadChecked(historyFile_);
  if (history.status == FileStatus::ok && history.value.is_array()) {
    if (!conversations.is_array()) conversations = Json::array();
    // Only the last entries are ever saved again: a huge file costs no more than those.
    std::vector<Json*> kept;
    std::size_t skipped = 0;
    // Walks from the newest entry back, and damaged entries take up none of the kHistoryKept
    // places. The collected pointers lead into history.value, which must stay unchanged until the
    // entries are moved out below.
    for (auto it = history.value.rbegin(); it != history.value.rend() && kept.size() < kHistoryKept; ++it) {
      if (isHistoryEntry(*it))
        kept.push_back(&*it);
      else
        ++skipped;
    }
    if (skipped)
      game_.console.line("gameProgress: " + historyFile_ + ": skipped " + std::to_string(skipped) +
                         " damaged entr" + (skipped == 1 ? "y" : "ies"));
    std::reverse(kept.begin(), kept.end());
    // Overwrites by position and then appends: with 2 entries in memory and 5 kept, the first two
    // are replaced and three are added. After prepareFile or newGame the list is empty, so all are
    // appended.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (i < conversations.size())
        conversations[i] = std::move(*kept[i]);
      else
        conversations.push_back(std::move(*kept[i]));
    }
  } else if (history.status != FileStatus::missing) {
    game_.loadsave.keepAside(historyFile_);
  }

  // Covers a loaded save without a play time; newGame already sets it on the other path.
  if (!progress.contains("tempo")) progress["tempo"] = 0;
}

// Moves a save whose room is absent to the outro. With the outro at 20 and the save at 17, this
// happens only if 17, 18 and 19 all lack a room and 20 has one. Without a hasRoom callback nothing
// is moved.
void GameProgress::outroForMissingRoom() {
  if (!hasRoom) return;
  auto table = game_.episodes.load(episodeId_);
  if (!table) return;
  const int idx = currentSceneIdx();
  auto id = table->sceneIdAt(idx);
  if (!id || hasRoom(*id)) return;
  const int outro = table->indexOfName("outro");
  // An absent outro gives index 0, for which sceneIdAt returns nothing, so the next test covers
  // that case as well.
  auto outroId = table->sceneIdAt(outro);
  if (!outroId || !hasRoom(*outroId) || idx > outro) return;
  // Only the stretch just before the outro without a single room (the ship act): a gap earlier in
  // the story is a room still to come, not the end.
  for (int i = idx + 1; i < outro; ++i)
    if (auto between = table->sceneIdAt(i); between && hasRoom(*between)) return;
  game_.console.line("gameProgress: scene index " + std::to_string(idx) +
                     " has no room in this build: the game continues at the outro");
  progress["currentSceneIdx"] = outro;
}

// Reads the file without touching progress and without the room check that load applies.
std::optional<Json> GameProgress::readSaveData() {
  if (progressFile_.empty()) return std::nullopt;
  return game_.loadsave.load(progressFile_);
}

// The callback decides what counts as intact: an array for the history, a usable save for
// progress. Reporting is off, so saving does not log the index complaint again.
bool GameProgress::keepAsideIfDamaged(const std::string& name, bool wantArray) {
  return game_.loadsave.keepAsideIfDamaged(name, [&](const Json& old) {
    return wantArray ? old.is_array() : isUsableSave(old, episodeId_, false);
  });
}

bool GameProgress::save() {
  if (progressFile_.empty()) {
    game_.console.line("gameProgress.save: no episode prepared");
    return false;
  }
  // A damaged file that could not be moved aside is left as it is rather than overwritten.
  bool ok = keepAsideIfDamaged(progressFile_, false) &&
            game_.loadsave.save(progress, progressFile_, Folder::documents, wrap());

  Json last = Json::array();
  if (conversations.is_array()) {
    // Only the written copy is cut to the newest kHistoryKept entries; the list in memory keeps
    // its full length.
    std::size_t from = conversations.size() > kHistoryKept ? conversations.size() - kHistoryKept : 0;
    for (std::size_t i = from; i < conversations.size(); ++i) last.push_back(conversations[i]);
  }
  // The earlier result stands last in the chain so that the history is still written when progress
  // failed. The return value is true only if both succeeded.
  ok = keepAsideIfDamaged(historyFile_, true) &&
       game_.loadsave.save(last, historyFile_, Folder::documents, wrap()) && ok;
  return ok;
}

void GameProgress::loadSettings() {
  // Later calls return here, so changes made in memory are not overwritten by the file.
  if (settingsLoaded_) return;
  settingsLoaded_ = true;
  if (!settings.is_object()) settings = Json::object();
  const Json defaults = defaultSettings();
  Loaded file = game_.loadsave.loadChecked(kSettingsFile);
  // The player's completed episodes, key maps and first day are in there: a file that is not a
  // settings record is kept aside before the start-up writes the defaults in its place.
  if (file.status != FileStatus::missing && !file.value.is_object()) game_.loadsave.keepAside(kSettingsFile);
  if (file.value.is_object()) {
    for (const auto& [k, v] : file.value.items()) settings[k] = v;
    // An old or hand-edited file never leaves a field empty.
    for (const auto& [k, v] : defaults.items()) {
      // A field of the wrong type counts as missing: a volume of "10" becomes the number 10. Keys
      // without a default, such as "lang", stay as they were read.
      const Json* have = game_progress_detail::member(settings, k);
      if (!have || !game_progress_detail::sameKind(*have, v)) {
        game_.console.line("gameProgress.loadSettings: " + k + " missing, default " + v.dump());
        settings[k] = v;
      }
    }
  } else {
    for (const auto& [k, v] : defaults.items()) settings[k] = v;
  }
}

bool GameProgress::saveSettings() {
  // Never replace the file on disk with a record that was not loaded from it.
  if (!settingsLoaded_) loadSettings();
  return game_.loadsave.save(settings, kSettingsFile, Folder::documents, wrap());
}

// Works from its own file name, so it needs no prepareFile and leaves the current progress as it
// is.
bool GameProgress::canContinue(const std::string& episodeId) {
  const std::string name = episodeId + ".txt";
  Loaded saved = game_.loadsave.loadChecked(name);
  return saved.status == FileStatus::ok && isUsableSave(saved.value, episodeId, false);
}

void GameProgress::changeScene(int idx) {
  if (!progress.is_object()) progress = Json::object();
  // Must run before the new index is stored, or both fields would hold it. Going from 4 to 5
  // leaves 4 as the previous scene; without a current one it is 1. The range of idx is not checked
  // here, and isUsableSave rejects a save whose index is outside the room list.
  progress["prevSceneIdx"] = progress.contains("currentSceneIdx") ? progress["currentSceneIdx"] : Json(1);
  progress["currentSceneIdx"] = idx;
}

void GameProgress::updateTime() {
  if (!progress.is_object()) return;
  if (!tmp.is_object()) tmp = Json::object();
  // The running count in tmp wins over the saved one, which only seeds it. A saved 120 becomes 121
  // in both records, and the next call continues from tmp. Clearing tmp makes the count start from
  // progress again.
  const Json* running = game_progress_detail::member(tmp, "tempo");
  std::int64_t t = 0;
  if (running && running->is_number()) {
    t = game_progress_detail::clampInt(*running, 0);
  } else {
    const Json* saved = game_progress_detail::member(progress, "tempo");
    t = saved ? game_progress_detail::clampInt(*saved, 0) : 0;
  }
  // Because the input is clamped to 2000000000, the count stops growing at 2000000001.
  ++t;
  tmp["tempo"] = t;
  progress["tempo"] = t;
}

double GameProgress::getDifficolta() {
  const Json* d = game_progress_detail::member(settings, "difficolta");
  game_.console.line("difficolta " + (d ? d->dump() : std::string("nil")));
  return d && d->is_number() ? d->get<double>() : 1.0;
}

void GameProgress::setVar(const std::string& name, Json value) {
  if (!progress.is_object()) progress = Json::object();
  progress[name] = std::move(value);
}

// Returns a copy, so editing it does not change progress. An absent name and a stored null look
// the same.
Json GameProgress::getVar(std::string_view name) const {
  const Json* v = game_progress_detail::member(progress, name);
  return v ? *v : Json();
}

// An unknown language and one without credits both give an empty text.
std::string GameProgress::getCredits() const {
  const LangEntry* l = game_.gameSettings.getLang(settingText("lang"));
  if (!l) return "";
  return l->credits.value_or("");
}

std::vector<std::string> GameProgress::getLangList() const {
  std::vector<std::string> codes;
  for (const auto& l : game_.gameSettings.allLangs) codes.push_back(l.code);
  return codes;
}

int GameProgress::intVar(std::string_view name, int dflt) const {
  const Json* v = game_progress_detail::member(progress, name);
  return v ? game_progress_detail::clampInt(*v, dflt) : dflt;
}

double GameProgress::numberVar(std::string_view name, double dflt) const {
  const Json* v = game_progress_detail::member(progress, name);
  return v && v->is_number() ? v->get<double>() : dflt;
}

// Only absent, null and false count as unset; 0 and an empty string count as set.
bool GameProgress::isFlagSet(std::string_view name) const {
  const Json* v = game_progress_detail::member(progress, name);
  return v && !v->is_null() && !(v->is_boolean() && !v->get<bool>());
}

double GameProgress::settingNumber(std::string_view name, double dflt) const {
  const Json* v = game_progress_detail::member(settings, name);
  return v && v->is_number() ? v->get<double>() : dflt;
}

// Reads settings, not progress; a value that is not a string gives the default instead of being
// converted.
std::string GameProgress::settingText(std::string_view name, std::string dflt) const {
  const Json* v = game_progress_detail::member(settings, name);
  return v && v->is_string() ? v->get<std::string>() : dflt;
}

}  // namespace vg
