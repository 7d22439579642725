/*
 * Puts the engine's parts together and drives them frame by frame. Both constructors end in the
 * same set-up, which fills in missing backends before a frame can dereference them. A frame
 * samples the time once and hands it to the enterFrame listeners, the audio and the renderer. The
 * two loops only repeat frame(), one for a span of engine time, the other until a quit is
 * requested.
 */
#include "engine/engine.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

namespace eng {

// Audio is passed as null because the null backend is built from resources, a member that does not
// exist yet; the other constructor's body makes it.
Engine::Engine(const EngineConfig& cfg)
    : Engine(cfg, std::make_unique<NullPlatform>(), std::make_unique<NullRenderer>(), nullptr) {}

Engine::Engine(const EngineConfig& cfg, std::unique_ptr<Platform> platform,
               std::unique_ptr<Renderer> renderer, std::unique_ptr<Audio> audio)
    : config(cfg),
      clock(cfg.virtualClock, cfg.fps > 0 ? cfg.fps : 60),
      wall(clock),
      random(cfg.seed),
      timers(clock, errors),
      transitions(clock, errors),
      events(display, errors),
      scenes(display, errors),
      platform_(std::move(platform)),
      renderer_(std::move(renderer)),
      audio_(std::move(audio)) {
  if (!platform_) platform_ = std::make_unique<NullPlatform>();
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  if (!audio_) audio_ = makeNullAudio(resources);
  init();
}

// measurer_ is declared after display and so is destroyed before it, which would leave display
// with a dangling pointer.
Engine::~Engine() {
  // Texts must not measure through a measurer that is going away.
  display.setTextMeasurer(nullptr);
}

void Engine::init() {
  display.errors = &errors;
  display.metrics.contentWidth = config.contentWidth;
  display.metrics.contentHeight = config.contentHeight;
  display.metrics.actualWidth = config.contentWidth;
  display.metrics.actualHeight = config.contentHeight;
  if (config.clockEpoch) wall.fixAt(*config.clockEpoch);
  if (!config.resourceDir.empty() && !resources.mountFolder(config.resourceDir))
    std::fprintf(stderr, "engine: cannot mount the resource folder %s\n", config.resourceDir.c_str());
  documents.setDir(config.dataDir.empty() ? userDataFolder(config.org, config.app)
                                          : std::filesystem::path(config.dataDir));
}

// The old measurer lives until this returns, so display has the new pointer before the old object
// goes.
void Engine::setTextMeasurer(std::unique_ptr<TextMeasurer> m) {
  auto old = std::move(measurer_);
  measurer_ = std::move(m);
  display.setTextMeasurer(measurer_.get());
}

void Engine::frame() {
  clock.advance();
  const double now = clock.now();
  const double dt = now - lastFrameAt_;
  lastFrameAt_ = now;
  platform_->pollEvents(events);
  events.flushQueue();
  events.emitEnterFrame(now);
  timers.update();
  transitions.update();
  display.update(dt, random);
  audio_->update(now);
  if (platform_->takeRedraw()) renderer_->invalidate();
  renderer_->render(display.stage(), now);
  if (renderer_->frameKept())
    platform_->keepFrame();
  else
    platform_->present();
  scenes.dropRemoved();
}

void Engine::runFor(double ms) {
  const double until = clock.now() + ms - 1e-6;  // 60 frames make 1000 ms despite rounding
  while (clock.now() < until && !quitting()) frame();
}

// Each deadline counts from its own frame's start, so a frame that overruns is followed at once by
// the next, with no catching up.
void Engine::runUntilQuit() {
  using Steady = std::chrono::steady_clock;
  const auto framePeriod = std::chrono::duration<double, std::milli>(clock.frameMs());
  while (!quitting()) {
    auto start = Steady::now();
    frame();
    // Without a window nothing paces us; a real clock then sleeps out the frame.
    if (!platform_->hasWindow() && !clock.isVirtual())
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Steady::duration>(framePeriod));
  }
}

}  // namespace eng
