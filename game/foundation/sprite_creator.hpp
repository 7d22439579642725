// The sprite-data builder: turns the sheet exports dropped in "lib/img/sprites/raw/" into entries of
// "lib/img/sprites/spritesData.json" and deletes the exports it converted. Developer tool.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"

namespace vg {

class Foundation;
using eng::Json;

namespace spriteCreator {

inline constexpr const char* kRawFolder = "lib/img/sprites/raw/";

// One sequence from one tag of an export (options in the tag name: name=, time=, repeat=, direction=,
// frames=, frames$=).
Json sequenceFromTag(const Json& tag);
// One export turned into a sprite-data entry.
struct Conversion {
  Json entry;                      // null when the export was refused
  std::string image;               // meta.image: the entry's key
  std::vector<std::string> notes;  // warnings; for a refused export, the one reason
};
// A tag's from or to that is not a frame of the sheet, a number field of the wrong type or out of
// range, or no meta.image refuses the export.
Conversion convertExport(const Json& exp);
// Replaces the element keyed by key (the first one) and appends {key: entry} at the end.
void putEntry(Json& list, const std::string& key, Json entry);

struct Result {
  bool ok = true;      // false: stopped without touching anything
  int converted = 0;   // exports turned into entries
  bool saved = false;  // the data file was written
};

// Runs the builder on the resource folder on disk. Lines go to log.
Result execute(const std::filesystem::path& resourceFolder,
               const std::function<void(const std::string&)>& log);

}  // namespace spriteCreator

// The builder as the loader runs it in developer mode, on the game's loose resource folder.
class SpriteCreator {
 public:
  explicit SpriteCreator(Foundation& game) : game_(game) {}
  spriteCreator::Result execute();

 private:
  Foundation& game_;
};

}  // namespace vg
