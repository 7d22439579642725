// The operating-system seam: window, input polling, cursor, links, locale. Headless uses NullPlatform.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Events;
struct ScreenMetrics;

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::string name() const = 0;  // "linux", "win32", "macos", "android", "ios", "headless"
  virtual bool hasWindow() const { return false; }
  // Moves pending OS input into the event queue.
  virtual void pollEvents(Events&) {}
  virtual void present() {}
  // Instead of present() when the window keeps its picture: paced the same way, nothing swapped.
  virtual void keepFrame() {}
  // True once after the window lost its picture (uncovered): the next frame must be drawn.
  virtual bool takeRedraw() { return false; }
  virtual bool quitRequested() const { return false; }
  virtual void setFullscreen(bool) {}
  virtual bool isFullscreen() const { return false; }
  virtual void showCursor(bool) {}
  // https links only; never through a shell. False when refused or failed.
  virtual bool openURL(const std::string& url) = 0;
  // Preferred locales, most preferred first ("pt-BR", "it", ...).
  virtual std::vector<std::string> preferredLocales() const = 0;
  virtual void startTextInput() {}
  virtual void stopTextInput() {}
  virtual void setIdleTimer(bool) {}
  virtual void vibrate() {}
  // The application's version, as the application states it at start.
  virtual std::string appVersion() const { return appVersion_; }
  void setAppVersion(std::string v) { appVersion_ = std::move(v); }
  // Turns on input from several fingers at once; false when the device has no touch screen.
  virtual bool activateMultitouch() { return false; }

 private:
  std::string appVersion_;
};

class NullPlatform : public Platform {
 public:
  std::string name() const override { return platformName; }
  bool openURL(const std::string& url) override;
  std::vector<std::string> preferredLocales() const override { return locales; }
  void showCursor(bool v) override { cursorVisible = v; }
  void setFullscreen(bool v) override { fullscreen = v; }
  bool isFullscreen() const override { return fullscreen; }
  void startTextInput() override { textInput = true; }
  void stopTextInput() override { textInput = false; }
  bool activateMultitouch() override { return multitouchOn = hasTouchScreen; }
  void pollEvents(Events& ev) override;
  // Delivered, like the operating system's own, at the next poll ("memoryWarning", ...).
  void sendSystemEvent(std::string type) { pendingSystem.push_back(std::move(type)); }

  std::string platformName = "headless";
  std::vector<std::string> locales = {"en"};
  std::vector<std::string> openedUrls;
  bool cursorVisible = true;
  bool fullscreen = false;
  bool textInput = false;
  bool hasTouchScreen = false;
  bool multitouchOn = false;
  std::vector<std::string> pendingSystem;
};

// Refuses anything but an https address with no control characters.
bool isSafeHttpsUrl(const std::string& url);

}  // namespace eng
