/*
 * Carries texts from one table with a column per language into separate JSON record lists on disk,
 * and thins those lists by episode. prepare loads the table once, then loads, merges and saves the
 * list of each language in turn, and empties the table last. Files are named with "-" while table
 * columns use "_", so a code is converted one way for the path and the other way for the column.
 * Disk access goes through onDisk, whose empty path makes loadList and saveList give up.
 */
#include "game/foundation/txt_source.hpp"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/core/json_numbers.hpp"
#include "engine/io/files.hpp"
#include "game/foundation/context.hpp"

namespace vg {

namespace txtsource_detail {

std::string replaced(std::string_view s, char from, char to) {
  std::string out(s);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// A master field as text: "" when absent or null.
Json orEmpty(const Json& row, const std::string& key) {
  // The value keeps its JSON type: an index stored as a number stays a number and will not match
  // the same digits stored as text.
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return "";
  return *it;
}

// Only a missing field, null and "" count as empty; the number 0 counts as present.
bool presentNotEmpty(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return false;
  return !(it->is_string() && it->get<std::string>().empty());
}

// An episode field read as a number.
std::optional<int> episodeNumber(const Json& ep) {
  if (ep.is_number()) {
    auto n = eng::wholeNumberIn(ep, INT_MIN, INT_MAX, eng::Fraction::truncate);
    return n ? std::optional<int>(int(*n)) : std::nullopt;
  }
  if (ep.is_string()) {
    const std::string s = ep.get<std::string>();
    try {
      std::size_t used = 0;
      int n = std::stoi(s, &used);
      // stoi stops at the first character it can't use, so "3b" reads 3 with used 1 of 2 and is
      // refused. Text without digits or beyond int throws, and the catch turns that into no
      // number.
      if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

}  // namespace txtsource_detail

std::string txtSourceFilePath(std::string_view code) {
  return "lib/src/translations/txt_" + txtsource_detail::replaced(code, '_', '-') + ".json";
}

void mergeMasterRows(Json& records, const Json& master, std::string_view code) {
  if (!records.is_array()) records = Json::array();
  if (!master.is_array()) return;
  const std::string column = txtsource_detail::replaced(code, '-', '_');
  for (const Json& row : master) {
    if (!row.is_object()) continue;
    Json index = txtsource_detail::orEmpty(row, "index");
    Json* rec = nullptr;
    // The first record with the index wins; a later duplicate in the list stays untouched.
    for (Json& r : records) {
      if (r.is_object() && r.contains("index") && r["index"] == index) {
        rec = &r;
        break;
      }
    }
    // The pointer is taken after push_back because growing the list may move its records. Rows
    // without an index all get "" and so share one record.
    if (!rec) {
      records.push_back(Json::object());
      rec = &records.back();
    }
    (*rec)["index"] = index;
    (*rec)["talkerId"] = txtsource_detail::orEmpty(row, "talkerId");
    (*rec)["text"] = txtsource_detail::orEmpty(row, column);
    // Talker and text are overwritten even with "", but an earlier episode survives a row that has
    // none.
    if (txtsource_detail::presentNotEmpty(row, "ep")) (*rec)["ep"] = row["ep"];
  }
}

void cutToEpisodes(Json& records, const std::vector<int>& episodes) {
  if (!records.is_array()) return;
  Json kept = Json::array();
  for (Json& r : records) {
    bool keep = true;
    if (r.is_object() && txtsource_detail::presentNotEmpty(r, "ep")) {
      // An episode that does not read as a number names no episode we could leave out: kept.
      auto n = txtsource_detail::episodeNumber(r["ep"]);
      // With episodes {1, 2}, a record of episode "3" is dropped and one of "2" stays.
      if (n && std::find(episodes.begin(), episodes.end(), *n) == episodes.end()) keep = false;
    }
    if (keep) kept.push_back(std::move(r));
  }
  records = std::move(kept);
}

TxtSource::TxtSource(Foundation& game) : game_(game) {}

std::filesystem::path TxtSource::onDisk(std::string_view path) const {
  const std::string& folder = game_.engine.resources.folder();
  if (folder.empty() || !eng::Resources::isSafePath(path)) return {};
  return std::filesystem::path(folder) / std::string(path);
}

std::optional<Json> TxtSource::loadList(std::string_view path) const {
  auto file = onDisk(path);
  if (file.empty()) return std::nullopt;
  auto text = eng::readWholeFile(file);
  if (!text) return std::nullopt;
  auto j = eng::parseJson(*text);
  if (!j || !j->is_array()) return std::nullopt;
  return j;
}

bool TxtSource::saveList(const Json& list, std::string_view path) const {
  auto file = onDisk(path);
  if (file.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  bool ok = eng::atomicWriteFile(file, list.dump(2) + "\n");
  if (!ok) game_.util.print("txtSource: scrittura fallita " + std::string(path));
  return ok;
}

bool TxtSource::prepare(const std::vector<LangEntry>& langs) {
  auto master = loadList(kRawTablePath);
  // An empty table is the normal state after a merge, so it ends here before a language file is
  // touched.
  if (!master || master->empty()) return false;
  for (std::size_t i = 0; i < langs.size(); ++i) {
    const std::string path = txtSourceFilePath(langs[i].code);
    // A listed language without a file gets one.
    Json records = loadList(path).value_or(Json::array());
    mergeMasterRows(records, *master, langs[i].code);
    game_.util.print("lang N^ " + std::to_string(i + 1) + " " + langs[i].code + " " + path + " " +
                     std::to_string(records.size()));
    saveList(records, path);
  }
  // Emptied only after the loop, so a run interrupted midway still finds its rows at the next
  // start.
  saveList(Json::array(), kRawTablePath);
  return true;
}

void TxtSource::removeEpisodes(const std::vector<LangEntry>& langs, const std::vector<int>& episodes) {
  for (const LangEntry& l : langs) {
    const std::string path = txtSourceFilePath(l.code);
    auto records = loadList(path);
    // Unlike prepare, a language without a readable list is passed over and gets no file.
    if (!records) continue;
    cutToEpisodes(*records, episodes);
    saveList(*records, path);
  }
}

}  // namespace vg
