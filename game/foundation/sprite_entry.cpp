/*
 * Reads one JSON entry into plain numbers and lists, replacing bad values with defaults and
 * describing them in the caller's problem list. It does not fail as a whole: something that is not
 * an object gives a default entry. Order matters, because the sheet size falls back to the frame
 * size and sequence frames are checked against the frame count read before them.
 */
#include "game/foundation/sprite_entry.hpp"

#include "engine/core/json_numbers.hpp"

namespace vg {

namespace {

// Marks an absent field. It differs from JSON null, which counts as present and is reported as a
// bad value.
const Json kMissing = Json(nlohmann::detail::value_t::discarded);

// Returns a reference into obj or to kMissing, so obj must outlive the result.
const Json& spriteField(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? kMissing : *it;
}

}  // namespace

SpriteEntry readSpriteEntry(const Json& entry, std::vector<std::string>& problems) {
  SpriteEntry e;
  if (!entry.is_object()) {
    problems.push_back("the entry is " + eng::describeValue(entry) + ", not an object");
    return e;
  }
  auto bad = [&](const std::string& what, const Json& v, const std::string& range) {
    problems.push_back(what + " " + eng::describeValue(v) + " is not " + range);
  };
  // An absent side takes the fallback silently; a bad one takes it and adds a problem line.
  auto side = [&](const char* key, float fallback) {
    const Json& v = spriteField(entry, key);
    if (v.is_discarded()) return fallback;
    if (auto n = eng::numberIn(v, 0, kMaxSheetSide)) return float(*n);
    bad(key, v, "a size of 0 to " + std::to_string(int(kMaxSheetSide)));
    return fallback;
  };
  e.width = side("width", 0);
  e.height = side("height", 0);
  // Without a sheet size of its own, the sheet is taken to be one frame large. This needs width
  // and height to be read already.
  e.sheetContentWidth = side("sheetContentWidth", e.width);
  e.sheetContentHeight = side("sheetContentHeight", e.height);
  const std::string frameRange = "a frame count of 0 to " + std::to_string(kMaxSpriteFrames);
  if (const Json& v = spriteField(entry, "numFrames"); !v.is_discarded()) {
    if (auto n = eng::wholeNumberIn(v, 0, kMaxSpriteFrames))
      e.numFrames = int(*n);
    else
      bad("numFrames", v, frameRange);
  }

  if (const Json& layers = spriteField(entry, "layers"); layers.is_array()) {
    for (const auto& l : layers)
      if (l.is_string()) e.layers.push_back(l.get<std::string>());
  } else if (!layers.is_discarded()) {
    bad("layers", layers, "a list");
  }

  const Json& anims = spriteField(entry, "animations");
  if (!anims.is_array()) {
    if (!anims.is_discarded()) bad("animations", anims, "a list");
    return e;
  }
  for (const auto& a : anims) {
    // A sequence that is no object is treated as unnamed. It is skipped with a problem line and
    // the rest are still read.
    const Json& nameJ = a.is_object() ? spriteField(a, "name") : kMissing;
    if (!nameJ.is_string()) {
      bad("a sequence", a.is_object() ? nameJ : a, "named");
      continue;
    }
    eng::SpriteSequence s;
    s.name = nameJ.get<std::string>();
    const std::string where = "sequence " + s.name + ": ";
    s.time = 1000;
    if (const Json& v = spriteField(a, "time"); !v.is_discarded()) {
      if (auto n = eng::numberIn(v, 0, kMaxSequenceTime))
        s.time = *n;
      else
        bad(where + "time", v, "0 to " + std::to_string(int(kMaxSequenceTime)) + " ms");
    }
    if (const Json& v = spriteField(a, "loopCount"); !v.is_discarded()) {
      if (auto n = eng::wholeNumberIn(v, 0, kMaxLoopCount))
        s.loopCount = int(*n);
      else
        bad(where + "loopCount", v, "a count of 0 to " + std::to_string(kMaxLoopCount));
    }
    const Json& dir = spriteField(a, "loopDirection");
    // Other words, or none, play forward without a problem line.
    s.bounce = dir.is_string() && dir.get<std::string>() == "bounce";
    const Json& frames = spriteField(a, "frames");
    if (frames.is_array()) {
      for (const auto& f : frames) {
        // The limit counts accepted frames, and passing it adds one line instead of one for each
        // extra frame.
        if (s.frames.size() >= std::size_t(kMaxSpriteFrames)) {
          problems.push_back(where + "more than " + std::to_string(kMaxSpriteFrames) + " frames, cut");
          break;
        }
        // If numFrames was bad or absent it is 0, so no frame can pass and the sequence stays in
        // the entry with an empty frame list.
        if (auto n = eng::wholeNumberIn(f, 1, e.numFrames))
          s.frames.push_back(int(*n));
        else
          bad(where + "frame", f, "on the sheet (1 to " + std::to_string(e.numFrames) + ")");
      }
    } else if (!frames.is_discarded()) {
      bad(where + "frames", frames, "a list");
    }
    e.animations.push_back(std::move(s));
  }
  return e;
}

}  // namespace vg
