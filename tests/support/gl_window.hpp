// A real window for the renderer tests and benchmarks: windowed, no vsync, a 400 x 200 content area.
#pragma once
#include <memory>

#include "engine/platform/sdl_platform.hpp"
#include "engine/render/gl_renderer.hpp"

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

}  // namespace vgtest
