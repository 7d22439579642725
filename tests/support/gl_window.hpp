// A real window for the renderer tests and benchmarks: windowed, no vsync, a 400 x 200 content area.
#pragma once
#include <memory>

#include "engine/engine.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_decode.hpp"

namespace vgtest {

// Throws std::runtime_error when no window can be opened (tests skip on it).
inline std::unique_ptr<eng::SdlPlatform> openWindow(int width, int height, bool hidden) {
  eng::SdlWindowOptions o;
  o.fullscreen = false;
  o.hidden = hidden;
  o.width = width;
  o.height = height;
  o.vsync = false;
  return std::make_unique<eng::SdlPlatform>(o);
}

// A renderer of the 400 x 200 content area into win's drawable; win must outlive it.
inline std::unique_ptr<eng::GlRenderer> glRendererFor(eng::SdlPlatform& win) {
  auto* p = &win;
  return std::make_unique<eng::GlRenderer>([p] { return p->drawableSize(); }, 400, 200);
}

// An engine of cfg (made windowed) drawing into win through the OpenGL renderer, which is gl.
struct WindowEngine {
  std::unique_ptr<eng::Engine> engine;
  eng::GlRenderer* gl = nullptr;
};
inline WindowEngine windowEngine(std::unique_ptr<eng::SdlPlatform> win, eng::EngineConfig cfg) {
  WindowEngine w;
  auto renderer = glRendererFor(*win);
  w.gl = renderer.get();
  cfg.headless = false;
  w.engine = std::make_unique<eng::Engine>(cfg, std::move(win), std::move(renderer), nullptr);
  w.gl->setResources(&w.engine->resources);
  eng::installImageProbe(*w.engine);
  return w;
}

}  // namespace vgtest
