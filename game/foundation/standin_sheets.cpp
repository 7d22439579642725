/*
 * Generates made-up sheet exports from a short list of images and their sequences. For each image
 * it gathers the sequences, lays their frames out on a grid once per layer, and describes the
 * result with frames, tags and layers in the form convertExport accepts. writeSheetExports saves
 * each one in the raw folder, where spriteCreator::execute picks them up, so it has to run before
 * the builder.
 */
#include "game/foundation/standin_sheets.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/io/files.hpp"
#include "game/foundation/sprite_creator.hpp"

namespace vg::standins {

using eng::Json;

namespace {

// For example, 6 means six frames played once, and [6, 0] means six frames with repeat 0. On false
// the output may be partly filled, and the caller throws it away.
struct StandInSeq {
  std::string name;
  int frames = 1;
  int repeat = 1;
};

// A sequence given as a frame count (plays once) or [frames, repeat].
bool standInSeqFrom(const std::string& name, const Json& v, StandInSeq& out) {
  out.name = name;
  if (v.is_number_integer()) {
    out.frames = v.get<int>();
    out.repeat = 1;
  } else if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer()) {
    out.frames = v[0].get<int>();
    out.repeat = v[1].get<int>();
  } else {
    return false;
  }
  return out.frames > 0 && out.repeat >= 0;
}

}  // namespace

std::vector<std::pair<std::string, Json>> sheetExports(const Json& list) {
  std::vector<std::pair<std::string, Json>> out;
  if (!list.is_object()) return out;
  const int frameMs = list.value("frameMs", 100);
  const Json sets = list.value("sets", Json::object());
  const Json sheets = list.value("sheets", Json::object());
  const Json defSize = list.value("defaultSize", Json::array({40, 40}));
  for (const auto& [image, sheet] : sheets.items()) {
    if (!sheet.is_object()) continue;
    const Json size = sheet.value("size", defSize);
    const int w = size.is_array() && size.size() == 2 ? size[0].get<int>() : 40;
    const int h = size.is_array() && size.size() == 2 ? size[1].get<int>() : 40;

    // Sets first, then the sheet's own sequences; a later one of the same name replaces the earlier.
    std::vector<StandInSeq> seqs;
    // A replaced sequence keeps its original place, so redefining one does not change the order in
    // which frames are dealt out.
    auto add = [&](const Json& obj) {
      if (!obj.is_object()) return;
      for (const auto& [name, v] : obj.items()) {
        StandInSeq s;
        if (!standInSeqFrom(name, v, s)) continue;
        auto it =
            std::find_if(seqs.begin(), seqs.end(), [&s](const StandInSeq& e) { return e.name == s.name; });
        if (it != seqs.end())
          *it = s;
        else
          seqs.push_back(s);
      }
    };
    for (const auto& setName : sheet.value("sets", Json::array()))
      if (setName.is_string()) add(sets.value(setName.get<std::string>(), Json::object()));
    add(sheet.value("sequences", Json::object()));

    std::vector<std::string> layers;
    for (const auto& l : sheet.value("layers", Json::array()))
      if (l.is_string()) layers.push_back(l.get<std::string>());
    if (layers.empty()) layers.push_back("corpo");

    int perLayer = 0;
    for (const auto& s : seqs) perLayer += s.frames;
    // A sheet without sequences still gets one frame per layer, which also keeps cols above 0 for
    // the division below.
    perLayer = std::max(perLayer, 1);
    const int total = perLayer * int(layers.size());
    const int cols = std::min(total, 10);
    // Rounds up. Sequences of 4 and 3 frames on two layers give 7 per layer and 14 in total: 10
    // columns and (14 + 9) / 10 = 2 rows.
    const int rows = (total + cols - 1) / cols;

    Json frames = Json::array();
    for (int i = 0; i < total; ++i)
      frames.push_back({{"filename", image + " " + std::to_string(i)},
                        {"frame", {{"x", (i % cols) * w}, {"y", (i / cols) * h}, {"w", w}, {"h", h}}},
                        {"duration", frameMs}});
    // Tags cover the first layer's frames only. In that example they run 0 to 3 and 4 to 6, while
    // frames 7 to 13 belong to the second layer.
    Json tags = Json::array();
    int from = 0;
    for (const auto& s : seqs) {
      // The options are packed into the tag name for sequenceFromTag: 4 frames of 100 ms with
      // repeat 0 give "name=walk,time=400,repeat=0". Such a name never equals "main", so these
      // sheets become custom sprites.
      std::string tagName = "name=" + s.name + ",time=" + std::to_string(s.frames * frameMs) +
                            ",repeat=" + std::to_string(s.repeat);
      tags.push_back(
          {{"name", tagName}, {"from", from}, {"to", from + s.frames - 1}, {"direction", "forward"}});
      from += s.frames;
    }
    Json layerList = Json::array();
    for (const auto& l : layers) layerList.push_back({{"name", l}});
    Json exp = {{"frames", frames},
                {"meta",
                 {{"app", "make_standins"},
                  {"image", image},
                  {"size", {{"w", cols * w}, {"h", rows * h}}},
                  {"frameTags", tags},
                  {"layers", layerList}}}};
    // Only the file name loses .png; meta.image keeps the full name because it becomes the entry's
    // key.
    std::string base =
        image.size() > 4 && image.ends_with(".png") ? image.substr(0, image.size() - 4) : image;
    out.emplace_back(base + ".json", std::move(exp));
  }
  return out;
}

bool writeSheetExports(const std::filesystem::path& resourceFolder, const Json& list) {
  const auto raw = resourceFolder / spriteCreator::kRawFolder;
  std::error_code ec;
  std::filesystem::create_directories(raw, ec);
  bool ok = true;
  // The write stands before && ok so that the remaining files are still written after one has
  // failed.
  for (const auto& [name, exp] : sheetExports(list))
    ok = eng::atomicWriteFile(raw / name, exp.dump(1) + "\n") && ok;
  return ok;
}

}  // namespace vg::standins
