// `secretMenu`: the hidden console of the main menu. One line of "="-separated fields changes an
// episode's saved game or the settings; every command is checked before anything changes, and a
// refused command ("NOPE.\n") changes no record and writes no file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"

namespace vg {

class Frontend;
using eng::Json;

inline constexpr const char* kConsoleNope = "NOPE.\n";
inline constexpr const char* kConsoleDone = "DONE!\n";

// A console line taken apart: the command word, its argument, the episode field and the JSON text
// (IMPORT: the rest of the line, "=" and all), each absent when the line has no such field. Empty
// fields are dropped.
struct ConsoleLine {
  std::string word;
  std::optional<std::string> arg, episode, json;
};

// Nothing for a text without "=".
std::optional<ConsoleLine> parseConsoleLine(std::string_view text);

// VAR's argument: "name.value" or "name.value.num".
struct ConsoleVar {
  std::string name;
  Json value;  // text, or a number with ".num"
};
// Nothing when the name (a leading ".") or the value is missing, or a ".num" value is not a finite
// number.
std::optional<ConsoleVar> parseConsoleVar(std::string_view arg);

// A whole number written in decimal digits (optional sign), nothing otherwise.
std::optional<long long> consoleWholeNumber(std::string_view text);

class SecretMenu {
 public:
  explicit SecretMenu(Frontend& game);
  // Runs one console line; returns the reply for the text box.
  std::string execute(const std::string& text);

 private:
  // The records a command may replace or show.
  static bool isRecordName(std::string_view name);
  // The episode id when the field names an included episode.
  std::optional<std::string> includedEpisode(const std::optional<std::string>& field) const;
  // The scene index names a room of this build in the episode's room list.
  bool isPlayableIndex(const std::string& episodeId, long long idx) const;
  // The episode's record as load would make it, read without writing anything.
  Json peekRecord(const std::string& episodeId, std::string_view record) const;
  bool acceptsImport(const std::string& episodeId, std::string_view record, const Json& value) const;

  Frontend& game_;
};

}  // namespace vg
