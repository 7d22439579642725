#include "game/foundation/loadsave.hpp"

#include <filesystem>

#include "engine/io/files.hpp"
#include "game/game.hpp"

namespace vg {

std::string puppa(std::string_view text) { return "#" + eng::base64Encode(text); }

std::optional<std::string> spuppa(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::string(text);
  return eng::base64Decode(text.substr(1));
}

LoadSave::LoadSave(Game& game) : game_(game) {}

bool LoadSave::saveText(std::string_view text, std::string_view name, Folder folder, bool wrap) {
  const std::string data = wrap ? puppa(text) : std::string(text);
  bool ok = false;
  if (folder == Folder::documents) {
    if (!eng::Documents::isSafeName(name)) {
      game_.console.line("File error: invalid file name: " + std::string(name));
      return false;
    }
    ok = game_.engine.documents.write(name, data);
  } else {
    const std::string& dir = game_.engine.resources.folder();
    if (dir.empty() || !eng::Resources::isSafePath(name)) {
      game_.console.line("File error: no writable resource path for: " + std::string(name));
      return false;
    }
    ok = eng::atomicWriteFile(std::filesystem::path(dir) / std::string(name), data);
  }
  if (!ok) game_.console.line("File error: cannot write " + std::string(name));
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

Loaded LoadSave::loadChecked(std::string_view name, Folder folder) {
  Loaded r;
  const bool safe =
      folder == Folder::documents ? eng::Documents::isSafeName(name) : eng::Resources::isSafePath(name);
  if (!safe) {
    game_.console.line("WARNING: File path invalid for: " + std::string(name));
    return r;
  }
  if (!exists(name, folder)) {
    game_.console.line("File error: " + std::string(name) + ": No such file or directory");
    return r;
  }
  auto raw =
      folder == Folder::documents ? game_.engine.documents.read(name) : game_.engine.resources.read(name);
  if (!raw) {
    game_.console.line("File error: " + std::string(name) + ": cannot be read");
    r.status = FileStatus::damaged;
    return r;
  }
  auto text = spuppa(*raw);
  if (!text) {
    r.status = FileStatus::damaged;
    return r;
  }
  auto json = eng::parseJson(*text);
  if (!json) {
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
  auto raw =
      folder == Folder::documents ? game_.engine.documents.read(name) : game_.engine.resources.read(name);
  if (!raw) {
    game_.console.line("File error: " + std::string(name) + ": cannot be opened");
    return std::nullopt;
  }
  return spuppa(*raw);
}

std::optional<Json> LoadSave::load(std::string_view name, Folder folder) {
  Loaded r = loadChecked(name, folder);
  if (r.status != FileStatus::ok) return std::nullopt;
  return std::move(r.value);
}

bool LoadSave::keepAside(std::string_view name) {
  const std::string bad = std::string(name) + ".bad";
  const bool ok = game_.engine.documents.rename(name, bad);
  game_.console.line(ok ? "damaged save " + std::string(name) + " kept aside as " + bad
                        : "File error: cannot keep aside damaged " + std::string(name));
  return ok;
}

}  // namespace vg
