/*
 * Turns JSON descriptions of sprite sheets into entries of one data list, then deletes the inputs
 * that made it in. execute loads the list, takes the raw files in name order, runs each through
 * convertExport, which relies on sequenceFromTag for the animations, and hands the result to
 * putEntry. The list is held in memory and written once at the end, and exports are removed only
 * after that write succeeds. A bad export is logged and skipped on its own, while an unreadable
 * list or a failed write stops the run.
 */
#include "game/foundation/sprite_creator.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/json_numbers.hpp"
#include "engine/io/files.hpp"
#include "game/foundation/context.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/foundation/sprite_entry.hpp"

namespace vg {
namespace spriteCreator {

namespace {

// The whole text as a number (surrounding blanks allowed), else nothing.
std::optional<double> spriteCreatorNumber(const std::string& s) {
  // strtod stops at the first character it cannot use, so what follows is checked afterwards: "250
  // " gives 250, while "250ms" and a blank text give nothing.
  const char* b = s.c_str();
  while (*b == ' ' || *b == '\t') ++b;
  if (!*b) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(b, &end);
  // strtod also accepts words such as inf and nan, which JSON has no form for, and it reports
  // overflow through errno, hence the reset before the call.
  if (end == b || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return std::nullopt;
  return v;
}

Json spriteCreatorNumberJson(double v) {
  // Whole values are stored as integers, so 1000 is written as 1000 and not 1000.0. The limit lies
  // just under 2^53, up to which a double holds whole numbers exactly, and it keeps the cast in
  // range.
  if (v == std::floor(v) && std::fabs(v) < 9.0e15) return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// callers drop them.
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

// exists turns true as soon as the text was read, before decoding and parsing. That lets execute
// tell a data file that is absent (start a new list) from one that is there but damaged (stop).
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

// Tag ends count frames from 0, while the sequence lists them from 1. Bad or absent ends fall back
// here (from to 0, to to from); convertExport has already refused such tags before it calls this.
Json sequenceFromTag(const Json& tag) {
  const std::string tagName =
      tag.contains("name") && tag["name"].is_string() ? tag["name"].get<std::string>() : "";
  const auto fromJ =
      tag.contains("from") ? eng::wholeNumberIn(tag["from"], 0, kMaxSpriteFrames) : std::nullopt;
  const int from = int(fromJ.value_or(0));
  const auto toJ = tag.contains("to") ? eng::wholeNumberIn(tag["to"], 0, kMaxSpriteFrames) : std::nullopt;
  const int to = int(toJ.value_or(from));
  std::string name = tagName;
  // An empty optional means the option was given but was not a number. The field is then left out
  // of the sequence, so the reader of the entry applies its own default.
  std::optional<Json> time = Json(1000), loopCount = Json(0);
  std::string direction = "forward";
  if (auto it = tag.find("direction"); it != tag.end() && it->is_string()) direction = it->get<std::string>();
  std::optional<std::vector<double>> frames;

  // Options are key=value parts split at commas, and a repeated key takes its last value. Parts
  // without = are ignored. Without a name= option the sequence is called by the entire tag text.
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
      // Frame numbers are separated by dots. "frames=2.5" means sheet frames 2 and 5;
      // "frames$=1.3" counts from the start of the tag, so with from 4 it gives 5 and 7. Parts
      // that are not numbers are left out.
      std::vector<double> list;
      for (const auto& part : spriteCreatorSplit(value, '.'))
        if (auto n = spriteCreatorNumber(part)) list.push_back(key == "frames" ? *n : from + *n);
      frames = std::move(list);
    }
  }
  if (!frames) {
    frames.emplace();
    // With no frame option the tag's own range is used, moved to counting from 1: from 4 to 6
    // gives 5, 6, 7.
    for (int f = from; f <= to; ++f) frames->push_back(f + 1);
  }
  if (direction == "pingpong") direction = "bounce";
  // Reversing is done by turning the list round, so the entry needs no reverse direction. It comes
  // after the options are read and therefore also turns an explicit frame list.
  if (direction == "reverse") {
    direction = "forward";
    std::reverse(frames->begin(), frames->end());
  }
  // A single frame has nothing to repeat, so this overrides any repeat= option.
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

namespace {

// The w and h of a frame's `frame` rectangle, when both are sizes a sheet may have.
std::optional<std::pair<double, double>> spriteCreatorFrameSize(const Json& frame) {
  if (!frame.is_object() || !frame.contains("frame") || !frame["frame"].is_object()) return std::nullopt;
  const Json& r = frame["frame"];
  auto w = r.contains("w") ? eng::numberIn(r["w"], 0, kMaxSheetSide) : std::nullopt;
  auto h = r.contains("h") ? eng::numberIn(r["h"], 0, kMaxSheetSide) : std::nullopt;
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

std::string spriteCreatorTagName(const Json& t) {
  return t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : std::string();
}

}  // namespace

// Everything that can refuse the export is checked before the entry is built, so the second half
// can index fields without testing them again. Lesser problems become notes and the conversion
// goes on.
Conversion convertExport(const Json& exp) {
  Conversion c;
  // Drops the notes gathered so far and leaves just the reason, because execute prints the first
  // note of a refused export.
  auto refuse = [&](std::string why) {
    c.entry = nullptr;
    c.notes = {std::move(why)};
    return c;
  };
  if (!exp.is_object()) return refuse("not a JSON object");
  const Json meta = exp.contains("meta") && exp["meta"].is_object() ? exp["meta"] : Json::object();
  if (!meta.contains("image") || !meta["image"].is_string() || meta["image"].get<std::string>().empty())
    return refuse("no meta.image naming the sheet");
  c.image = meta["image"].get<std::string>();

  const Json frames = exp.contains("frames") ? exp["frames"] : Json::array();
  if (!frames.is_object() && !frames.is_array())
    return refuse("frames " + eng::describeValue(frames) + " is not a list");
  // Checked before the count is narrowed to int and before any frame is looked at.
  if (frames.size() > std::size_t(kMaxSpriteFrames))
    return refuse(std::to_string(frames.size()) + " frames, more than a sheet may have (" +
                  std::to_string(kMaxSpriteFrames) + ")");
  const int numFrames = int(frames.size());
  std::optional<std::pair<double, double>> first;
  bool mixed = false;
  int i = 0;
  for (const auto& f : frames) {
    auto size = spriteCreatorFrameSize(f);
    if (!size)
      return refuse("frame " + std::to_string(i) + " has no frame w and h of 0 to " +
                    std::to_string(int(kMaxSheetSide)));
    // Each frame is compared with the first. Differing sizes do not refuse the export; the first
    // frame's size goes into the entry and a note tells which size was used.
    if (!first)
      first = size;
    else if (*size != *first)
      mixed = true;
    ++i;
  }
  if (mixed)
    c.notes.push_back("frames of different sizes (a trimmed sheet?): all cut at the first frame's " +
                      std::to_string(int(first->first)) + "x" + std::to_string(int(first->second)));

  const Json size = meta.contains("size") ? meta["size"] : Json::object();
  // A side missing from meta.size stays 0, but one that is present and out of range refuses the
  // export.
  double sheet[2] = {0, 0};
  const char* sides[2] = {"w", "h"};
  for (int k = 0; k < 2; ++k) {
    if (!size.is_object() || !size.contains(sides[k])) continue;
    auto n = eng::numberIn(size[sides[k]], 0, kMaxSheetSide);
    if (!n)
      return refuse(std::string("meta.size.") + sides[k] + " " + eng::describeValue(size[sides[k]]) +
                    " is not a size of 0 to " + std::to_string(int(kMaxSheetSide)));
    sheet[k] = *n;
  }

  const Json tags = meta.contains("frameTags") ? meta["frameTags"] : Json::array();
  if (!tags.is_array()) return refuse("meta.frameTags " + eng::describeValue(tags) + " is not a list");
  for (const auto& t : tags) {
    if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
      return refuse("a tag without a name: " + eng::describeValue(t));
    const std::string name = spriteCreatorTagName(t);
    // An absent end is looked up as null, which fails the check like any other bad value. With 3
    // frames the ends may be 0 to 2; with no frames no tag can pass.
    for (const char* end : {"from", "to"}) {
      const Json v = t.contains(end) ? t[end] : Json();
      if (!eng::wholeNumberIn(v, 0, numFrames - 1))
        return refuse("tag " + name + ": " + end + " " + eng::describeValue(v) +
                      " is not a frame of the sheet (0 to " + std::to_string(numFrames - 1) + ")");
    }
    if (t["from"].get<double>() > t["to"].get<double>()) return refuse("tag " + name + ": from is after to");
    if (t.contains("direction") && !t["direction"].is_string())
      return refuse("tag " + name + ": direction " + eng::describeValue(t["direction"]) + " is not a word");
  }

  Json entry = Json::object();
  entry["width"] = spriteCreatorNumberJson(first ? first->first : 0);
  entry["height"] = spriteCreatorNumberJson(first ? first->second : 0);
  entry["numFrames"] = numFrames;
  entry["sheetContentWidth"] = spriteCreatorNumberJson(sheet[0]);
  entry["sheetContentHeight"] = spriteCreatorNumberJson(sheet[1]);
  // A tag called exactly "main" makes the whole sheet a main sprite, and then no animations field
  // is written, whatever other tags there are.
  bool isMain = false;
  for (const auto& t : tags)
    if (spriteCreatorTagName(t) == "main") isMain = true;
  entry["spriteType"] = isMain ? "main" : "custom";
  if (!isMain) {
    Json anims = Json::array();
    for (const auto& t : tags) {
      const std::string tagName = spriteCreatorTagName(t);
      // A tag called "custom" does not become a sequence of its own.
      if (tagName == "custom") continue;
      Json seq = sequenceFromTag(t);
      const std::string seqName = seq["name"].get<std::string>();
      const std::string dir = seq["loopDirection"].get<std::string>();
      // The word is kept in the entry as it stands. readSpriteEntry treats everything except
      // "bounce" as forward, which is what the note announces.
      if (dir != "forward" && dir != "bounce")
        c.notes.push_back("sequence " + seqName + ": unknown direction " + dir + ", plays forward");
      Json kept = Json::array();
      for (const auto& f : seq["frames"]) {
        // The tag's ends were checked, but frame options can still name other frames. On a sheet
        // of 10, from 4 with "frames$=1.9" gives 5 and 13: 5 is kept and 13 dropped with a note.
        if (eng::wholeNumberIn(f, 1, numFrames))
          kept.push_back(f);
        else
          c.notes.push_back("sequence " + seqName + ": frame " + eng::describeValue(f) +
                            " is not on the sheet, dropped");
      }
      seq["frames"] = kept;
      anims.push_back(std::move(seq));
    }
    entry["animations"] = anims;
  }
  entry["layersCount"] = 1;
  // A group layer only holds others: it has no frames of its own on the sheet.
  const Json layerList =
      meta.contains("layers") && meta["layers"].is_array() ? meta["layers"] : Json::array();
  // Group names are collected in a first pass, since a group may be listed before or after the
  // layers that refer to it.
  std::vector<std::string> groups;
  for (const auto& l : layerList)
    if (l.is_object() && l.contains("group") && l["group"].is_string())
      groups.push_back(l["group"].get<std::string>());
  Json layers = Json::array();
  for (const auto& l : layerList) {
    if (!l.is_object() || !l.contains("name") || !l["name"].is_string()) continue;
    const std::string name = l["name"].get<std::string>();
    if (std::find(groups.begin(), groups.end(), name) != groups.end()) {
      c.notes.push_back("group layer " + name + " not counted");
      continue;
    }
    layers.push_back(name);
  }
  entry["layers"] = layers;
  c.entry = std::move(entry);
  return c;
}

// A replaced entry moves to the end of the list instead of keeping its place. The loop must stop
// after erase, which invalidates the iterator. A list that is not an array is replaced by an empty
// one.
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
      log(std::string("spritesData unreadable, left as it is: ") + kSpritesDataPath);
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
  // Directory order is unspecified. Sorting makes the result repeatable, and decides that of two
  // exports naming the same image the later file name wins.
  std::sort(names.begin(), names.end());

  bool metLong = false;
  std::vector<std::string> converted;
  for (const auto& name : names) {
    log("processing file: " + name);
    // ".json" alone has five characters, so names this short have no stem before it. They are
    // passed over and do not count as work.
    if (name.size() <= 5) continue;
    metLong = true;
    bool fileExists = false;
    auto exp = spriteCreatorReadJson(raw / name, fileExists);
    const std::string where = std::string("sprite export ") + kRawFolder + name;
    if (!exp) {
      log(where + " skipped: not readable JSON");
      continue;
    }
    Conversion c = convertExport(*exp);
    if (c.entry.is_null()) {
      log(where + " skipped: " + c.notes.front());
      continue;
    }
    for (const auto& n : c.notes) log(where + ": " + n);
    putEntry(list, c.image, std::move(c.entry));
    converted.push_back(name);
  }
  r.converted = int(converted.size());
  // With nothing to process the data file is not rewritten. An export that was refused does count,
  // so in that case the list is still saved, unchanged.
  if (!metLong) return r;

  // The error code is not examined: if the folder could not be made, the write that follows fails
  // and is reported.
  fs::create_directories(dataPath.parent_path(), ec);
  if (!eng::atomicWriteFile(dataPath, list.dump(2) + "\n")) {
    // Keep the exports: they are the only copy of what was not saved.
    log(std::string("File error: ") + dataPath.string());
    r.ok = false;
    return r;
  }
  r.saved = true;
  // Refused exports are not in this list and stay in the raw folder, so they can be corrected and
  // run again.
  for (const auto& name : converted) {
    log(std::string("removing: ") + kRawFolder + name);
    fs::remove(raw / name, ec);
  }
  return r;
}

}  // namespace spriteCreator

spriteCreator::Result SpriteCreator::execute() {
  const std::string& folder = game_.engine.resources.folder();
  // An empty path joined with the raw folder would point into the working directory, so the run
  // ends here with ok false.
  if (folder.empty()) {
    game_.util.print("spriteCreator: the resource folder is not on disk");
    return {false, 0, false};
  }
  return spriteCreator::execute(folder, [this](const std::string& l) { game_.util.print(l); });
}

}  // namespace vg
