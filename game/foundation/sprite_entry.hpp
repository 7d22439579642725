// One entry of the sprite-data file read into checked numbers: the file is data anyone can edit,
// so every number is range-checked and a sheet may not ask for more than a sprite can hold.
#pragma once
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

using eng::Json;

// What one sheet may ask for: frames on a sheet (and in one sequence), pixels of a side.
inline constexpr int kMaxSpriteFrames = 4096;
inline constexpr double kMaxSheetSide = 16384;
// A sequence pass may last up to an hour, and loop up to a million times.
inline constexpr double kMaxSequenceTime = 3600000;
inline constexpr int kMaxLoopCount = 1000000;

struct SpriteEntry {
  float width = 0, height = 0;  // one frame
  int numFrames = 0;
  float sheetContentWidth = 0, sheetContentHeight = 0;
  // Sequences as the data writes them: frames counted from 1 on the first layer's sheet.
  std::vector<eng::SpriteSequence> animations;
  std::vector<std::string> layers;
};

// Reads the entry; every field that is missing, of the wrong type or out of range takes its default
// (a frame outside the sheet is dropped), and each such field adds a line to `problems`.
SpriteEntry readSpriteEntry(const Json& entry, std::vector<std::string>& problems);

}  // namespace vg
