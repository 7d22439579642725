// `indicator`: a small "Loading" label with cycling dots in the lower right, for any screen that
// needs a busy sign.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/display/display_object.hpp"

namespace vg {

class Foundation;

// Built when made: its group, background, label and frame listener.
class LoadingIndicator {
 public:
  explicit LoadingIndicator(Foundation& game);
  ~LoadingIndicator();
  LoadingIndicator(const LoadingIndicator&) = delete;
  LoadingIndicator& operator=(const LoadingIndicator&) = delete;

  void showLoading();
  void hideLoading();
  void doStep();
  void toFront();

  std::shared_ptr<eng::Group> grp;
  std::shared_ptr<eng::RectShape> myIndicatorBg0;
  std::shared_ptr<eng::Text> loading;
  std::string fixText = "Loading";
  int step = -1;  // -1: not animating
  bool shown = false;

 private:
  Foundation& game_;
  eng::ListenerId frameId_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace vg
