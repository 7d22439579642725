// The desktop platform on SDL2: one resizable window with an OpenGL 3.3 core context, input, cursor,
// full screen (F11 or Alt+Enter), links (https only, opened without a shell) and locales.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/platform.hpp"
#include "engine/platform/sdl_input.hpp"

namespace eng {

struct SdlWindowOptions {
  std::string title = "Vesperglass";
  bool fullscreen = true;
  int width = 1280, height = 640;  // windowed size in points
  bool hidden = false;             // tests: never shown
  bool vsync = true;
  float contentWidth = 400, contentHeight = 200;
};

class SdlPlatform : public Platform {
 public:
  // Throws std::runtime_error when SDL, the window or the context cannot be made.
  explicit SdlPlatform(const SdlWindowOptions& o);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  std::string name() const override;
  bool hasWindow() const override { return true; }
  void pollEvents(Events& ev) override;
  void present() override;
  bool quitRequested() const override { return quit_; }
  void setFullscreen(bool on) override;
  bool isFullscreen() const override;
  void showCursor(bool v) override;
  bool openURL(const std::string& url) override;
  std::vector<std::string> preferredLocales() const override;
  void startTextInput() override;
  void stopTextInput() override;
  void setIdleTimer(bool enabled) override;
  void vibrate() override { input_.rumble(200); }
  bool activateMultitouch() override;

  SDL_Window* window() const { return window_; }
  std::pair<int, int> drawableSize() const;
  std::pair<int, int> windowSize() const;
  // Window points to content coordinates, through the same letterbox the renderer draws with.
  void toContent(float wx, float wy, float& cx, float& cy) const;
  SdlInput& input() { return input_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  SdlInput input_;
  float contentW_, contentH_;
  bool quit_ = false;
  bool openedPads_ = false;
  bool vsync_ = true;
  double lastPresentMs_ = -1;
};

}  // namespace eng
