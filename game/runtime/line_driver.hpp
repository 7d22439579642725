// The line driver (`updateConversation`): every spoken line of the game. Fetches the text and
// the speaker, opens the speaker's mouth, turns the listeners, logs the line in the history,
// holds the automatic cinematic and puts the line on the board; a chain of ids is spoken one
// after the other on the player's skips, and its callback runs after the last.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

// The line on the board now.
struct ShownLine {
  long long id = 0;
  std::string talker;
  std::string text;
};

class LineDriver {
 public:
  explicit LineDriver(Runtime& game);
  LineDriver(const LineDriver&) = delete;
  LineDriver& operator=(const LineDriver&) = delete;

  // Speaks from..to (one line without to, or when to <= from); cb after the last skip; params
  // fill the placeholders {1}, {2}, ...; talker replaces the first line's speaker.
  void updateConversation(long long from, std::optional<long long> to = std::nullopt,
                          std::function<void()> cb = {}, const eng::Json& params = eng::Json(),
                          const std::string& talker = {});
  // The line on the board, or nothing when the board is hidden.
  std::optional<ShownLine> shownLine() const;
  // A new room: no line is shown.
  void reset();

  // The text with every {i} replaced by the i-th parameter (1-based); others stay as they are.
  static std::string fillPlaceholders(std::string text, const eng::Json& params);

 private:
  void speak(long long id, std::optional<long long> to, std::function<void()> cb, const eng::Json& params,
             const std::string& talker);
  void log(const std::string& label, const std::string& text, eng::Color colour);
  Runtime& game_;
  ShownLine shown_;
  bool chainHasCallback_ = false;
};

}  // namespace vg
