// Developer tools for the language files: merge the master table into every language file, and cut
// the files down to the episodes a build includes. They run in developer mode before any text is read.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"
#include "game/foundation/table_rows.hpp"

namespace vg {

class Foundation;
using eng::Json;

// The master table the start-up merges: a list of rows {index, talkerId, ep, <code>...}, one column per
// language (code with "-" written "_"). Emptied after each merge, so the next start merges nothing.
inline constexpr const char* kRawTablePath = "lib/src/translations/rawTable.json";
// Our master table of stand-in texts; the tool copies it into the raw table before merging.
inline constexpr const char* kMasterTablePath = "lib/src/translations/master.json";

// Language file of a code as the tools name it ("_" written "-").
std::string txtSourceFilePath(std::string_view code);
// Merges master rows into one language file's record list (see TxtSource::prepare).
void mergeMasterRows(Json& records, const Json& master, std::string_view code);
// Removes the records of episodes not included; records without an episode stay.
void cutToEpisodes(Json& records, const std::vector<int>& episodes);

class TxtSource {
 public:
  explicit TxtSource(Foundation& game);

  // Merges the raw table into every language file of the list (a missing file is created), then
  // empties the raw table. False when there was nothing to merge.
  bool prepare(const std::vector<LangEntry>& langs);
  // Cuts every language file of the list to the included episodes.
  void removeEpisodes(const std::vector<LangEntry>& langs, const std::vector<int>& episodes);

 private:
  std::filesystem::path onDisk(std::string_view path) const;
  std::optional<Json> loadList(std::string_view path) const;
  bool saveList(const Json& list, std::string_view path) const;
  Foundation& game_;
};

}  // namespace vg
