// `loadsave`: every data file the game reads or writes. JSON in the documents folder (the
// player's saves) or in the resource folder (the game's own data, developer tools' output),
// plain, pretty-printed (developer mode) or wrapped: "#" followed by the base64 of the JSON.
// Readers accept both forms. Writes never leave a torn file.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/json.hpp"

namespace vg {

using eng::Json;
class Foundation;

enum class Folder { documents, resources };

inline constexpr int kBadCopiesKept = 5;

// "#" + base64 of the text.
std::string puppa(std::string_view text);
// A text starting with "#" (after any blanks, which are dropped) is base64-decoded (nothing when the
// rest is not base64); any other text comes back unchanged.
std::optional<std::string> spuppa(std::string_view text);

// What a read found: the difference between a missing and a damaged file matters to callers
// that must not overwrite a damaged save.
enum class FileStatus { missing, ok, damaged };
struct Loaded {
  FileStatus status = FileStatus::missing;
  Json value;  // null unless ok
};

class LoadSave {
 public:
  explicit LoadSave(Foundation& game);

  // Writes the text (wrapped first when asked). False, with a console line, when the write failed.
  bool saveText(std::string_view text, std::string_view name, Folder folder = Folder::documents,
                bool wrap = false);
  // Encodes t as JSON (pretty-printed in developer mode) and writes it with saveText.
  bool save(const Json& t, std::string_view name, Folder folder = Folder::documents, bool wrap = false);
  // The file's text, unwrapped; nothing when missing, unreadable or badly wrapped.
  std::optional<std::string> loadText(std::string_view name, Folder folder = Folder::documents);
  // The decoded JSON of the file (any JSON value); nothing when there is no text or it is not JSON.
  std::optional<Json> load(std::string_view name, Folder folder = Folder::documents);
  // Like load, telling a missing file from one that exists but does not decode.
  Loaded loadChecked(std::string_view name, Folder folder = Folder::documents);
  // Renames a damaged documents file to name + ".bad", with a console line. Earlier copies move
  // one place down (".bad.1", ".bad.2", ...); the oldest of kBadCopiesKept goes, named in the line.
  // Until a damaged file could be moved, writes to its name are refused.
  bool keepAside(std::string_view name);
  // Before a write: whatever holds the documents file's place (a folder, a FIFO, a dangling link, a
  // link to anything) is kept aside unless it reads as a record that `usable` accepts. False when a
  // damaged file stays in place.
  bool keepAsideIfDamaged(std::string_view name, const std::function<bool(const Json&)>& usable);
  // Removes what interrupted writes left in the documents folder; run once at start.
  void removeStaleTempFiles();

  bool exists(std::string_view name, Folder folder = Folder::documents) const;

 private:
  // The path of a documents or resource file is held by anything (a folder, a dangling link).
  bool occupied(std::string_view name, Folder folder) const;
  Foundation& game_;
  std::set<std::string, std::less<>> stuck_;  // damaged files that could not be kept aside
};

}  // namespace vg
