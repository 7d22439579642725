// The engine: one object that owns the clock, the display tree, timers, transitions, events,
// scenes, files and the platform, renderer and audio backends, and runs frames.
//
// Frame order: input events, enterFrame listeners, timers that fell due, transitions,
// sprite and emitter animation, audio fades, drawing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/transitions.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/error.hpp"
#include "engine/core/random.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display.hpp"
#include "engine/input/events.hpp"
#include "engine/io/files.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scenes.hpp"

namespace eng {

struct EngineConfig {
  bool headless = true;     // null renderer, null audio, null platform
  bool virtualClock = true; // exactly 1000/fps ms per frame
  bool windowed = false;    // with a window: start windowed rather than full screen
  double fps = 60;
  float contentWidth = 400, contentHeight = 200;
  std::uint64_t seed = 1;
  std::optional<std::int64_t> clockEpoch;  // fixes the wall clock
  std::string resourceDir;                  // loose resource folder
  std::string dataDir;                      // documents folder; "" for the user's data folder
  std::string org = "vesperglass", app = "Vesperglass";
};

class Engine {
 public:
  explicit Engine(const EngineConfig& cfg);
  // Backends chosen by the caller (the windowed build passes SDL and OpenGL ones).
  Engine(const EngineConfig& cfg, std::unique_ptr<Platform> platform, std::unique_ptr<Renderer> renderer,
         std::unique_ptr<Audio> audio);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig config;
  ErrorBoundary errors;
  Clock clock;
  WallClock wall;
  Random random;
  Display display;
  Timers timers;
  Transitions transitions;
  Events events;
  Scenes scenes;
  Resources resources;
  Documents documents;

  Platform& platform() { return *platform_; }
  Renderer& renderer() { return *renderer_; }
  Audio& audio() { return *audio_; }
  void setTextMeasurer(std::unique_ptr<TextMeasurer> m);

  // One frame.
  void frame();
  std::uint64_t frames() const { return clock.frame(); }
  // Frames until the virtual clock passed `ms` more milliseconds.
  void runFor(double ms);
  void requestQuit() { quit_ = true; }
  bool quitting() const { return quit_ || platform_->quitRequested(); }
  // Real-time loop (windowed): frames paced by the display until quit.
  void runUntilQuit();

 private:
  void init();
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<TextMeasurer> measurer_;
  bool quit_ = false;
  double lastFrameAt_ = 0;
};

}  // namespace eng
