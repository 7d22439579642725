// The game's windowed engine with a window of the benchmark's choosing (size, full screen, clock).
#pragma once
#include <memory>

#include "engine/audio/sdl_audio.hpp"
#include "engine/engine.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_decode.hpp"
#include "engine/text/ttf_text.hpp"

namespace vgbench {

// Builds an engine that draws to a real window and returns it with plain pointers to its platform
// and renderer. Both objects are moved into the engine, so the pointers are for use only while
// `engine` lives.
struct WindowEngine {
  eng::SdlPlatform* window = nullptr;
  eng::GlRenderer* gl = nullptr;
  std::unique_ptr<eng::Engine> engine;
};

inline WindowEngine makeWindowEngine(eng::EngineConfig cfg, const eng::SdlWindowOptions& wo) {
  WindowEngine w;
  cfg.headless = false;
  auto platform = std::make_unique<eng::SdlPlatform>(wo);
  w.window = platform.get();
  // The size callback captures this plain pointer, because `platform` is moved into the engine
  // below.
  eng::SdlPlatform* win = w.window;
  auto renderer = std::make_unique<eng::GlRenderer>([win] { return win->drawableSize(); }, cfg.contentWidth,
                                                    cfg.contentHeight);
  w.gl = renderer.get();
  auto audio = std::make_unique<eng::SdlAudio>(nullptr);
  eng::SdlAudio* mixer = audio.get();
  w.engine = std::make_unique<eng::Engine>(cfg, std::move(platform), std::move(renderer), std::move(audio));
  // Renderer and mixer exist before the engine whose resources they need, so they are connected
  // afterwards.
  w.gl->setResources(&w.engine->resources);
  mixer->setResources(&w.engine->resources);
  // Without fonts, neither the renderer's fonts nor the text measurer is set.
  if (auto fonts = eng::makeTtfFonts(&w.engine->resources)) {
    w.gl->setFonts(fonts);
    w.engine->setTextMeasurer(std::make_unique<eng::TtfTextMeasurer>(fonts));
  }
  eng::installImageProbe(*w.engine);
  return w;
}

}  // namespace vgbench
