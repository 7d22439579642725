/*
 * Keeps a bounded log of diagnostic lines, dropping the oldest first, and searches it by
 * substring.
 */
#include "game/foundation/console.hpp"

#include <iostream>

namespace vg {

void Console::line(std::string text) {
  // Must precede the move below, which gives text away.
  if (echo) std::cerr << text << '\n';
  lines_.push_back(std::move(text));
  while (lines_.size() > keep) lines_.pop_front();
}

bool Console::saw(std::string_view part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace vg
