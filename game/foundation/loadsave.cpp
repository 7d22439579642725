/*
 * Reads and writes the game's data files in two folders, checking each name before a path is built
 * from it. Loading goes from raw text through unwrapping to JSON parsing and tells a missing file
 * from a damaged one. Damaged saves are renamed to numbered copies instead of being overwritten. A
 * name whose file could not be moved is remembered, and every later documents write to it first
 * retries the move.
 */
#include "game/foundation/loadsave.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/io/files.hpp"
#include "game/foundation/context.hpp"

namespace vg {

std::string puppa(std::string_view text) { return "#" + eng::base64Encode(text); }

std::optional<std::string> spuppa(std::string_view text) {
  // An editor leaves a newline after the wrapped text.
  constexpr std::string_view blanks = " \t\r\n\f\v";
  // For blanks, then "#e30=", then a newline, the trimmed text is "#e30=" and decodes to "{}". On
  // an all-blank text the first search finds nothing, min limits the cut to the whole length, and
  // the suffix step then removes zero characters.
  std::string_view inner = text;
  inner.remove_prefix(std::min(inner.size(), inner.find_first_not_of(blanks)));
  inner.remove_suffix(inner.size() - (inner.find_last_not_of(blanks) + 1));
  // JSON cannot begin with "#", so a plain JSON file is not mistaken for a wrapped one. Plain text
  // comes back from the original argument, with its blanks intact.
  if (inner.empty() || inner.front() != '#') return std::string(text);
  return eng::base64Decode(inner.substr(1));
}

LoadSave::LoadSave(Foundation& game) : game_(game) {}

bool LoadSave::saveText(std::string_view text, std::string_view name, Folder folder, bool wrap) {
  const std::string data = wrap ? puppa(text) : std::string(text);
  std::string why;
  bool ok = false;
  if (folder == Folder::documents) {
    if (!eng::Documents::isSafeName(name)) {
      game_.console.line("File error: invalid file name: " + std::string(name));
      return false;
    }
    // A name gets here after a failed keepAside. Each write tries the move again, so saving
    // resumes by itself once the obstacle is gone; a successful keepAside removes the entry on its
    // own.
    if (auto it = stuck_.find(name); it != stuck_.end()) {
      if (!occupied(name, folder)) {
        stuck_.erase(it);  // the damaged file went away meanwhile
      } else if (!keepAside(name)) {
        game_.console.line("File error: " + std::string(name) + " is damaged and kept: not overwritten");
        return false;
      }
    }
    ok = game_.engine.documents.write(name, data, &why);
  } else {
    const std::string& dir = game_.engine.resources.folder();
    if (dir.empty() || !eng::Resources::isSafePath(name)) {
      game_.console.line("File error: no writable resource path for: " + std::string(name));
      return false;
    }
    ok = eng::atomicWriteFile(std::filesystem::path(dir) / std::string(name), data, &why);
  }
  if (!ok) game_.console.line("File error: cannot write " + std::string(name) + ": " + why);
  return ok;
}

bool LoadSave::save(const Json& t, std::string_view name, Folder folder, bool wrap) {
  // Invalid UTF-8 in a record must not stop the save: it is replaced, never thrown.
  const int indent = game_.util.isSimulator ? 2 : -1;
  const std::string text = t.dump(indent, ' ', false, Json::error_handler_t::replace);
  return saveText(text, name, folder, wrap);
}

bool LoadSave::exists(std::string_view name, Folder folder) const {
  if (folder == Folder::documents)
    return eng::Documents::isSafeName(name) && game_.engine.documents.exists(name);
  return eng::Resources::isSafePath(name) && game_.engine.resources.exists(name);
}

bool LoadSave::occupied(std::string_view name, Folder folder) const {
  if (folder == Folder::resources) return game_.engine.resources.exists(name);
  // symlink_status looks at the link itself, so a dangling link still counts as occupying the
  // name. With the error code overload a failed query does not throw; it reads as not occupied.
  std::error_code ec;
  return std::filesystem::exists(
      std::filesystem::symlink_status(game_.engine.documents.dir() / std::string(name), ec));
}

// The status starts as missing and changes only on evidence: damaged when something holds the
// place but cannot be read or decoded, ok once the JSON has parsed. An invalid name is reported as
// missing too.
Loaded LoadSave::loadChecked(std::string_view name, Folder folder) {
  Loaded r;
  const bool safe =
      folder == Folder::documents ? eng::Documents::isSafeName(name) : eng::Resources::isSafePath(name);
  if (!safe) {
    game_.console.line("WARNING: File path invalid for: " + std::string(name));
    return r;
  }
  std::string why;
  auto raw = folder == Folder::documents ? game_.engine.documents.read(name, &why)
                                         : game_.engine.resources.read(name, &why);
  if (!raw) {
    game_.console.line("File error: " + std::string(name) + ": " + why);
    // Something unreadable in the file's place (a folder, no permission) is not a missing file.
    if (occupied(name, folder)) r.status = FileStatus::damaged;
    return r;
  }
  auto text = spuppa(*raw);
  // A failed unwrapping skips the parser, and text then tells the two causes apart in the message
  // below.
  auto json = text ? eng::parseJson(*text) : std::nullopt;
  if (!json) {
    game_.console.line("damaged file " + std::string(name) + ": " +
                       (text ? "not JSON, or nested too deep" : "bad wrapping"));
    r.status = FileStatus::damaged;
    return r;
  }
  r.status = FileStatus::ok;
  r.value = std::move(*json);
  return r;
}

std::optional<std::string> LoadSave::loadText(std::string_view name, Folder folder) {
  const bool safe =
      folder == Folder::documents ? eng::Documents::isSafeName(name) : eng::Resources::isSafePath(name);
  if (!safe) {
    game_.console.line("WARNING: File path invalid for: " + std::string(name));
    return std::nullopt;
  }
  std::string why;
  auto raw = folder == Folder::documents ? game_.engine.documents.read(name, &why)
                                         : game_.engine.resources.read(name, &why);
  if (!raw) {
    game_.console.line("File error: " + std::string(name) + ": " + why);
    return std::nullopt;
  }
  // Bad wrapping gives nothing here without a console line, unlike the failures above.
  return spuppa(*raw);
}

std::optional<Json> LoadSave::load(std::string_view name, Folder folder) {
  Loaded r = loadChecked(name, folder);
  if (r.status != FileStatus::ok) return std::nullopt;
  return std::move(r.value);
}

// Frees the file's name by renaming, so the damaged content survives for recovery. Any failure
// goes through the fail lambda, which marks the name as stuck and thereby blocks saveText from
// overwriting the file.
bool LoadSave::keepAside(std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path dir = game_.engine.documents.dir();
  // Copy 0 is "name.bad", copy 1 is "name.bad.1", and the last one, with five kept, is
  // "name.bad.4".
  auto copy = [&](int k) {
    return dir / (std::string(name) + ".bad" + (k == 0 ? std::string() : "." + std::to_string(k)));
  };
  auto taken = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
  };
  auto fail = [&](const std::string& why) {
    stuck_.emplace(name);
    game_.console.line("File error: cannot keep aside damaged " + std::string(name) + ": " + why);
    return false;
  };
  if (dir.empty() || !eng::Documents::isSafeName(name)) return fail("invalid file name");
  // Shift the copies up to the first free place; when every place is taken the oldest goes.
  int free = 0;
  while (free < kBadCopiesKept - 1 && taken(copy(free))) ++free;
  std::error_code ec;
  std::string dropped;
  if (taken(copy(free))) {
    fs::remove(copy(free), ec);
    if (ec) return fail(ec.message());
    dropped = copy(free).filename().string();
  }
  // Works from the highest number down so that no rename lands on a copy not yet moved. With
  // ".bad" and ".bad.1" present, free is 2: ".bad.1" becomes ".bad.2", then ".bad" becomes
  // ".bad.1".
  for (int k = free; k > 0; --k) {
    fs::rename(copy(k - 1), copy(k), ec);
    if (ec) return fail(ec.message());
  }
  // The damaged file moves last, so a failure while shifting leaves it under its own name.
  fs::rename(dir / std::string(name), copy(0), ec);
  if (ec) return fail(ec.message());
  if (auto it = stuck_.find(name); it != stuck_.end()) stuck_.erase(it);
  const std::string bad = std::string(name) + ".bad";
  game_.console.line("damaged save " + std::string(name) + " kept aside as " + bad +
                     (dropped.empty() ? "" : "; the oldest copy, " + dropped + ", was dropped"));
  return true;
}

bool LoadSave::keepAsideIfDamaged(std::string_view name, const std::function<bool(const Json&)>& usable) {
  // Nothing needs keeping when the place is empty. An invalid name also passes, because saveText
  // refuses it by itself.
  if (!eng::Documents::isSafeName(name) || !occupied(name, Folder::documents)) return true;
  Loaded old = loadChecked(name);
  // The usable test runs only on JSON that decoded, so it never sees the null value of a failed
  // load.
  return (old.status == FileStatus::ok && usable(old.value)) || keepAside(name);
}

void LoadSave::removeStaleTempFiles() {
  const auto& dir = game_.engine.documents.dir();
  if (dir.empty()) return;
  if (int n = eng::removeStaleTempFiles(dir); n > 0)
    game_.console.line("removed " + std::to_string(n) + " unfinished temporary file" + (n == 1 ? "" : "s") +
                       " of an interrupted save");
}

}  // namespace vg
