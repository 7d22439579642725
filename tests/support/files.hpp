// Small file and option helpers shared by the game tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/json.hpp"
#include "game/foundation/loadsave.hpp"
#include "game/game.hpp"

namespace vgtest {

inline vg::GameOptions devOptions(bool dev = true) {
  vg::GameOptions o;
  o.dev = dev;
  return o;
}

inline std::string readRaw(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeRaw(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The content of a wrapped or plain file, decoded; null when it does not decode.
inline vg::Json decodeFile(const std::filesystem::path& p) {
  auto text = vg::spuppa(readRaw(p));
  if (!text) return vg::Json();
  auto j = eng::parseJson(*text);
  return j ? *j : vg::Json();
}

}  // namespace vgtest
