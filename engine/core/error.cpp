#include "engine/core/error.hpp"

#include <cstdio>

namespace eng {

namespace {
void printError(const ErrorInfo& info, const char* note) {
  std::fprintf(stderr, "error%s: %s [%s]\n", note, info.message.c_str(), info.trace.c_str());
}
}  // namespace

void ErrorBoundary::report(const ErrorInfo& info) {
  ++reported_;
  // An error raised while the handler runs must not call the handler again.
  if (inHandler_ || !handler_) {
    printError(info, inHandler_ ? " (inside the error handler)" : "");
    return;
  }
  inHandler_ = true;
  bool handled = false;
  try {
    handled = handler_(info);
  } catch (const std::exception& e) {
    printError({e.what(), "error handler"}, " (inside the error handler)");
  } catch (...) {
    printError({"unknown exception", "error handler"}, " (inside the error handler)");
  }
  inHandler_ = false;
  if (!handled) printError(info, "");
}

}  // namespace eng
