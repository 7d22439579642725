/*
 * Parses a typed command, checks it against the episode and record it names, and only then changes
 * the game's records. execute drives this: it splits the line, validates the fields for the
 * command word and stores the work in a closure, returning the refusal reply at the first failed
 * check. The closure runs after the named episode has been loaded and before it is saved, so it
 * must reach the records through gp at that moment. EXPORT stops earlier and answers from
 * peekRecord, which also gives VAR the old values to compare with while the episode is not loaded
 * yet.
 */
#include "game/frontend/secret_menu.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/util.hpp"
#include "game/frontend/context.hpp"

namespace vg {

namespace {

constexpr const char* kConsoleRecords[] = {"progress", "settings", "tmp", "conversations"};

// Two values of one kind: both numbers, both texts, both flags...
bool consoleSameKind(const Json& a, const Json& b) {
  // type() tells integers from fractions, so without this line a stored 5 could not be replaced by
  // 5.5.
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

}  // namespace

std::optional<ConsoleLine> parseConsoleLine(std::string_view text) {
  if (text.find('=') == std::string_view::npos) return std::nullopt;
  std::vector<std::string> fields;
  std::size_t at = 0;
  // Runs of "=" count as one separator: "VAR==coins.5.num=ep1" gives "VAR", "coins.5.num" and
  // "ep1". The loop stops at three fields and leaves at behind the third, where the JSON text is
  // looked for.
  while (fields.size() < 3 && (at = text.find_first_not_of('=', at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find('=', at), text.size());
    fields.emplace_back(text.substr(at, end - at));
    at = end;
  }
  ConsoleLine l;
  if (!fields.empty()) l.word = fields[0];
  if (fields.size() > 1) l.arg = fields[1];
  if (fields.size() > 2) l.episode = fields[2];
  // The JSON text is the rest of the line whole: it may hold "=" of its own.
  if (fields.size() == 3 && (at = text.find_first_not_of('=', at)) != std::string_view::npos) {
    std::string_view rest = text.substr(at);
    // rest begins with a character other than "=", so the search finds one. Only the "=" at the
    // very end are cut: {"a":"b=c"}== loses the last two and keeps the inner one.
    rest.remove_suffix(rest.size() - (rest.find_last_not_of('=') + 1));
    l.json = std::string(rest);
  }
  return l;
}

std::optional<long long> consoleWholeNumber(std::string_view text) {
  // Empty text gives i = 0 and a lone sign gives i = 1; both equal the size and are refused by the
  // next test, so text[0] can be read at the end.
  std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Nine digits are more than any scene index or count needs, and never overflow.
  if (text.size() == i || text.size() - i > 9) return std::nullopt;
  long long n = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    n = n * 10 + (text[k] - '0');
  }
  return text[0] == '-' ? -n : n;
}

std::optional<ConsoleVar> parseConsoleVar(std::string_view arg) {
  // A leading "." leaves the name out; splitting would make the value the name.
  if (arg.empty() || arg.front() == '.') return std::nullopt;
  auto pieces = mysplit(arg, ".");
  if (pieces.size() < 2) return std::nullopt;
  ConsoleVar v;
  v.name = pieces[0];
  // Only a third piece spelt "num" makes a number: "coins.5.num" gives 5, "coins.5" the text "5".
  if (pieces.size() > 2 && pieces[2] == "num") {
    const std::string& s = pieces[1];
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The end test refuses trailing characters, as in "12x", and errno catches values out of
    // range.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    v.value = d;
    // Up to nine plain digits are stored as an integer, so "5" does not become a double; "1e3"
    // fails this test and stays the double 1000.
    if (auto whole = consoleWholeNumber(s)) v.value = *whole;
  } else {
    v.value = pieces[1];
  }
  return v;
}

SecretMenu::SecretMenu(Frontend& game) : game_(game) {}

bool SecretMenu::isRecordName(std::string_view name) {
  for (const char* r : kConsoleRecords)
    if (name == r) return true;
  return false;
}

std::optional<std::string> SecretMenu::includedEpisode(const std::optional<std::string>& field) const {
  if (!field) return std::nullopt;
  // The match is exact: with 2 in the list "ep2" passes, but "ep02" and "EP2" do not.
  for (int n : game_.util.purchasedEpisodes)
    if (*field == "ep" + std::to_string(n)) return *field;
  return std::nullopt;
}

bool SecretMenu::isPlayableIndex(const std::string& episodeId, long long idx) const {
  auto table = game_.episodes.load(episodeId);
  // Indexes start at 1. The range is checked before the cast, so the narrowing to int cannot
  // change the value.
  if (!table || idx < 1 || idx > table->sceneCount()) return false;
  return game_.roomChange.hasRoomAt(*table, static_cast<int>(idx));
}

Json SecretMenu::peekRecord(const std::string& episodeId, std::string_view record) const {
  auto& gp = game_.gameProgress;
  if (record == "settings") return gp.settings;
  if (record == "tmp") return Json::object();  // emptied whenever an episode is prepared
  if (record == "conversations") {
    // A history that cannot be read or is not a list counts as empty.
    Loaded h = game_.loadsave.loadChecked("conversations_" + episodeId + ".txt");
    return h.status == FileStatus::ok && h.value.is_array() ? h.value : Json::array();
  }
  // Starts from the new-game record and takes the saved file only if the episode can be continued;
  // a save that is not an object becomes an empty one.
  Json p = game_.gameSettings.newGameSettings;
  if (gp.canContinue(episodeId)) p = game_.loadsave.loadChecked(episodeId + ".txt").value;
  if (!p.is_object()) p = Json::object();
  // Gives VAR a number to compare with even when the save has no tempo.
  if (!p.contains("tempo")) p["tempo"] = 0;
  return p;
}

bool SecretMenu::acceptsImport(const std::string& episodeId, std::string_view record,
                               const Json& value) const {
  if (record == "conversations") return isHistory(value);
  if (!value.is_object()) return false;
  if (record != "progress") return true;
  // A saved game must open a room of this build, or every Continue ends on the error popup.
  auto idx = value.find("currentSceneIdx");
  if (idx == value.end()) return false;
  // The wide bound only ensures a whole positive number; isPlayableIndex then applies the
  // episode's real limit.
  auto n = eng::wholeNumberIn(*idx, 1, 1000000);
  return n && isPlayableIndex(episodeId, *n);
}

std::string SecretMenu::execute(const std::string& text) {
  auto line = parseConsoleLine(text);
  if (!line) return kConsoleNope;
  const auto ep = includedEpisode(line->episode);
  const std::string& word = line->word;
  const std::string arg = line->arg.value_or("");
  auto& gp = game_.gameProgress;

  if (word == "EXPORT") {
    if (!ep || !isRecordName(arg)) return kConsoleNope;
    return peekRecord(*ep, arg).dump();
  }

  // Every check comes first: the change runs only once the command is known to be sound.
  std::function<void()> change;
  if (word == "SUPERHACK") {
    auto idx = consoleWholeNumber(arg);
    if (!ep || !idx || !isPlayableIndex(*ep, *idx)) return kConsoleNope;
    // n is copied into the closure, and it is written after newGame so that it lands in the fresh
    // record.
    change = [&gp, n = *idx] {
      gp.newGame();
      gp.progress["currentSceneIdx"] = n;
    };
  } else if (word == "VAR") {
    auto var = line->arg ? parseConsoleVar(*line->arg) : std::nullopt;
    // A misspelt episode would otherwise land the value in the settings.
    if (!var || (line->episode && !ep)) return kConsoleNope;
    const Json record = ep ? peekRecord(*ep, "progress") : gp.settings;
    // A name that is absent or null accepts either kind. An existing value keeps its kind, so with
    // a stored number 3, "coins.5.num" passes and "coins.5" is refused; objects and arrays cannot
    // be replaced this way.
    if (auto old = record.find(var->name); old != record.end() && !old->is_null()) {
      if (old->is_structured() || !consoleSameKind(*old, var->value)) return kConsoleNope;
    }
    if (ep && var->name == "currentSceneIdx") {
      auto n = eng::wholeNumberIn(var->value, 1, 1000000);
      if (!n || !isPlayableIndex(*ep, *n)) return kConsoleNope;
    }
    const bool toProgress = ep.has_value();
    // Keeps a flag instead of the record, because the target is picked when the closure runs,
    // after the load.
    change = [&gp, toProgress, v = std::move(*var)] {
      (toProgress ? gp.progress : gp.settings)[v.name] = v.value;
    };
  } else if (word == "DEBUG" || word == "CATCH_ERRORS") {
    // Anything other than exactly "ON", including no argument, switches the setting off.
    change = [&gp, key = word == "DEBUG" ? "isDebug" : "catchErrors", on = arg == "ON"] {
      gp.settings[key] = on;
    };
  } else if (word == "ADD_ITEM") {
    if (!ep || !game_.gameSettings.inventoryItems.count(arg)) return kConsoleNope;
    change = [&gp, arg] {
      Json& all = gp.progress["allItems"];
      if (!all.is_object()) all = Json::object();
      // A missing or unusable count is taken as 0, so the item ends at 1; a stored 2 becomes 3.
      auto n = all.contains(arg) ? eng::numberIn(all[arg], 0, 1e9) : std::nullopt;
      all[arg] = static_cast<std::int64_t>(n.value_or(0)) + 1;
    };
  } else if (word == "IMPORT") {
    if (!ep || !isRecordName(arg) || !line->json) return kConsoleNope;
    auto value = eng::parseJson(*line->json);
    if (!value || !acceptsImport(*ep, arg, *value)) return kConsoleNope;
    change = [&gp, arg, v = std::move(*value)] {
      if (arg == "progress") gp.progress = v;
      if (arg == "settings") gp.settings = v;
      if (arg == "tmp") gp.tmp = v;
      if (arg == "conversations") gp.conversations = v;
    };
  } else {
    return kConsoleNope;
  }

  // Loading has to come before the change, or it would overwrite what the change wrote. Without an
  // included episode only the settings are saved.
  if (ep) {
    gp.prepareFile(*ep);
    gp.load();
  }
  change();
  if (ep) gp.save();
  gp.saveSettings();
  return std::string(kConsoleDone) + text;
}

}  // namespace vg
