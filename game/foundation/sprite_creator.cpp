#include "game/foundation/sprite_creator.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/io/files.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/game.hpp"

namespace vg {
namespace spriteCreator {

namespace {

// The whole text as a number (surrounding blanks allowed), else nothing.
std::optional<double> spriteCreatorNumber(const std::string& s) {
  const char* b = s.c_str();
  while (*b == ' ' || *b == '\t') ++b;
  if (!*b) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(b, &end);
  if (end == b || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return std::nullopt;
  return v;
}

Json spriteCreatorNumberJson(double v) {
  if (v == std::floor(v) && std::fabs(v) < 9.0e15) return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

std::vector<std::string> spriteCreatorSplit(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::optional<Json> spriteCreatorReadJson(const std::filesystem::path& p, bool& exists) {
  exists = false;
  auto text = eng::readWholeFile(p);
  if (!text) return std::nullopt;
  exists = true;
  auto plain = spuppa(*text);
  if (!plain) return std::nullopt;
  return eng::parseJson(*plain);
}

}  // namespace

Json sequenceFromTag(const Json& tag) {
  const std::string tagName = tag.value("name", std::string());
  const int from = tag.value("from", 0), to = tag.value("to", from);
  std::string name = tagName;
  std::optional<Json> time = Json(1000), loopCount = Json(0);
  std::string direction = tag.value("direction", std::string("forward"));
  std::optional<std::vector<double>> frames;

  for (const auto& item : spriteCreatorSplit(tagName, ',')) {
    if (item.empty()) continue;
    auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    if (key == "name") {
      name = value;
    } else if (key == "time") {
      auto n = spriteCreatorNumber(value);
      time = n ? std::optional<Json>(spriteCreatorNumberJson(*n)) : std::nullopt;
    } else if (key == "repeat") {
      auto n = spriteCreatorNumber(value);
      loopCount = n ? std::optional<Json>(spriteCreatorNumberJson(*n)) : std::nullopt;
    } else if (key == "direction") {
      direction = value;
    } else if (key == "frames" || key == "frames$") {
      std::vector<double> list;
      for (const auto& part : spriteCreatorSplit(value, '.'))
        if (auto n = spriteCreatorNumber(part)) list.push_back(key == "frames" ? *n : from + *n);
      frames = std::move(list);
    }
  }
  if (!frames) {
    frames.emplace();
    for (int f = from; f <= to; ++f) frames->push_back(f + 1);
  }
  if (direction == "pingpong") direction = "bounce";
  if (direction == "reverse") {
    direction = "forward";
    std::reverse(frames->begin(), frames->end());
  }
  if (frames->size() == 1) loopCount = Json(1);

  Json seq = Json::object();
  seq["name"] = name;
  if (time) seq["time"] = *time;
  if (loopCount) seq["loopCount"] = *loopCount;
  Json fl = Json::array();
  for (double f : *frames) fl.push_back(spriteCreatorNumberJson(f));
  seq["frames"] = fl;
  seq["loopDirection"] = direction;
  return seq;
}

Json entryFromExport(const Json& exp) {
  Json entry = Json::object();
  const Json frames = exp.contains("frames") ? exp["frames"] : Json::array();
  const Json* one = nullptr;
  if (frames.is_object() || frames.is_array())
    for (const auto& f : frames) {
      one = &f;
      break;
    }
  Json rect = one && one->is_object() && one->contains("frame") ? (*one)["frame"] : Json::object();
  entry["width"] = rect.value("w", 0);
  entry["height"] = rect.value("h", 0);
  entry["numFrames"] = (frames.is_object() || frames.is_array()) ? frames.size() : 0;
  const Json meta = exp.value("meta", Json::object());
  const Json size = meta.value("size", Json::object());
  entry["sheetContentWidth"] = size.value("w", 0);
  entry["sheetContentHeight"] = size.value("h", 0);
  const Json tags = meta.value("frameTags", Json::array());
  bool isMain = false;
  for (const auto& t : tags)
    if (t.is_object() && t.value("name", std::string()) == "main") isMain = true;
  entry["spriteType"] = isMain ? "main" : "custom";
  if (!isMain) {
    Json anims = Json::array();
    for (const auto& t : tags) {
      if (!t.is_object() || t.value("name", std::string()) == "custom") continue;
      anims.push_back(sequenceFromTag(t));
    }
    entry["animations"] = anims;
  }
  entry["layersCount"] = 1;
  Json layers = Json::array();
  for (const auto& l : meta.value("layers", Json::array()))
    if (l.is_object() && l.contains("name")) layers.push_back(l["name"]);
  entry["layers"] = layers;
  return entry;
}

void putEntry(Json& list, const std::string& key, Json entry) {
  if (!list.is_array()) list = Json::array();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->is_object() && it->contains(key)) {
      list.erase(it);
      break;
    }
  Json el = Json::object();
  el[key] = std::move(entry);
  list.push_back(std::move(el));
}

Result execute(const std::filesystem::path& resourceFolder,
               const std::function<void(const std::string&)>& log) {
  namespace fs = std::filesystem;
  Result r;
  const fs::path dataPath = resourceFolder / kSpritesDataPath;
  bool exists = false;
  auto data = spriteCreatorReadJson(dataPath, exists);
  Json list = Json::array();
  if (exists) {
    // A data file we cannot read must not be replaced by a fresh one: its entries would be lost.
    if (!data || !data->is_array()) {
      log(std::string("spritesData non leggibile, non lo tocco: ") + kSpritesDataPath);
      r.ok = false;
      return r;
    }
    list = std::move(*data);
    log("spritesData loaded");
  } else {
    log("spritesData created from zero");
  }

  std::vector<std::string> names;
  std::error_code ec;
  const fs::path raw = resourceFolder / kRawFolder;
  if (fs::is_directory(raw, ec))
    for (const auto& de : fs::directory_iterator(raw, ec)) names.push_back(de.path().filename().string());
  std::sort(names.begin(), names.end());

  bool metLong = false;
  std::vector<std::string> converted;
  for (const auto& name : names) {
    log("processing file: " + name);
    if (name.size() <= 5) continue;
    metLong = true;
    bool fileExists = false;
    auto exp = spriteCreatorReadJson(raw / name, fileExists);
    if (!exp || !exp->is_object()) continue;
    const Json meta = exp->value("meta", Json::object());
    if (!meta.is_object() || !meta.contains("image") || !meta["image"].is_string()) continue;
    putEntry(list, meta["image"].get<std::string>(), entryFromExport(*exp));
    converted.push_back(name);
  }
  r.converted = int(converted.size());
  if (!metLong) return r;

  fs::create_directories(dataPath.parent_path(), ec);
  if (!eng::atomicWriteFile(dataPath, list.dump(2) + "\n")) {
    // Keep the exports: they are the only copy of what was not saved.
    log(std::string("File error: ") + dataPath.string());
    r.ok = false;
    return r;
  }
  r.saved = true;
  for (const auto& name : converted) {
    log(std::string("removing: ") + kRawFolder + name);
    fs::remove(raw / name, ec);
  }
  return r;
}

}  // namespace spriteCreator

spriteCreator::Result SpriteCreator::execute() {
  const std::string& folder = game_.engine.resources.folder();
  if (folder.empty()) {
    game_.util.print("spriteCreator: nessuna cartella delle risorse");
    return {false, 0, false};
  }
  return spriteCreator::execute(folder, [this](const std::string& l) { game_.util.print(l); });
}

}  // namespace vg
