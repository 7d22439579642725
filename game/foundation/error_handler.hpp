// `errorHandler`: the last line for every error that escapes a callback. It stops the game in an
// orderly way, shows the "Whoops" popup with the cleaned message and one button that exits, and
// reports the error as handled.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"

namespace vg {

class Foundation;

// Cleans a text for the player: drops everything up to each of the first 20 "Project"s, removes the
// build machine's source folder (and the engine's folder in it) and names the engine "framework".
std::string cleanErrorText(std::string text, std::string_view buildFolder, std::string_view engineName);

class ErrorHandler {
 public:
  explicit ErrorHandler(Foundation& game);
  ~ErrorHandler();
  ErrorHandler(const ErrorHandler&) = delete;
  ErrorHandler& operator=(const ErrorHandler&) = delete;

  // Makes handle() the engine's error boundary handler.
  void install();
  // The handler; true: the error counts as handled.
  bool handle(const eng::ErrorInfo& info);
  // The cleaned text with this build's folder and engine name; nothing stays nothing.
  static std::optional<std::string> cleanMessage(std::optional<std::string> text);
  // Asks the engine to exit, except on iOS.
  void exitRule();

  bool catchErrors = true;  // the handler acts only while this is on
  int handledCount() const { return handled_; }
  // The text of the last popup shown.
  const std::string& lastText() const { return lastText_; }

 private:
  Foundation& game_;
  bool installed_ = false;
  bool running_ = false;
  int handled_ = 0;
  std::string lastText_;
};

}  // namespace vg
