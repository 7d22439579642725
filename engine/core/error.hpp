// The one error boundary: every engine callback runs inside it, and escaping exceptions go to one handler.
#pragma once
#include <exception>
#include <functional>
#include <string>

namespace eng {

struct ErrorInfo {
  std::string message;  // what() of the exception, or a note for non-standard throws
  std::string trace;    // where it was caught: the kind of callback and its tag or name
};

class ErrorBoundary {
 public:
  // The handler returns true when it dealt with the error; otherwise the error is printed to stderr.
  using Handler = std::function<bool(const ErrorInfo&)>;
  void setHandler(Handler h) { handler_ = std::move(h); }

  template <class F>
  void run(const char* where, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      report({e.what(), where});
    } catch (...) {
      report({"unknown exception", where});
    }
  }
  // Same, with the callback's tag or name in the trace (built only when something escapes).
  template <class F>
  void run(const char* where, const std::string& name, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      report({e.what(), name.empty() ? std::string(where) : std::string(where) + " " + name});
    } catch (...) {
      report({"unknown exception", name.empty() ? std::string(where) : std::string(where) + " " + name});
    }
  }
  void report(const ErrorInfo& info);
  int reported() const { return reported_; }

 private:
  Handler handler_;
  bool inHandler_ = false;
  int reported_ = 0;
};

}  // namespace eng
