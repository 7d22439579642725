// The console: plain diagnostic lines for developers, never shown to the player. Lines go to
// stderr (stdout carries the headless state lines) and the last ones are kept for tests.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace vg {

class Console {
 public:
  // Prints one line.
  void line(std::string text);
  // The lines printed so far, oldest first (the last `keep` of them).
  const std::deque<std::string>& lines() const { return lines_; }
  // True when a kept line contains `part`.
  bool saw(std::string_view part) const;
  void clear() { lines_.clear(); }

  bool echo = true;        // also write to stderr
  std::size_t keep = 500;  // lines kept in memory

 private:
  std::deque<std::string> lines_;
};

}  // namespace vg
