/*
 * Assembles the engine from an SDL window, an OpenGL renderer and SDL audio. The renderer and
 * mixer are built before the engine that holds the resources they read, so they are moved into it
 * first and connected afterwards through raw pointers taken before the move. Fonts and the image
 * probe follow, since they need the engine's resources too. A window that cannot be created gives
 * null, while a missing font only costs the labels.
 */
#include "game/app_backends.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/audio/sdl_audio.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/platform/window_prefs.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_decode.hpp"
#include "engine/text/ttf_text.hpp"

namespace vg {

std::unique_ptr<eng::Engine> makeWindowedEngine(const eng::EngineConfig& cfg) {
  eng::EngineConfig c = cfg;
  c.headless = false;
  // Without --windowed the window opens as it was left at the last exit (full screen at first).
  if (!c.windowed) {
    const eng::Documents docs(c.dataDir.empty() ? eng::userDataFolder(c.org, c.app)
                                                : std::filesystem::path(c.dataDir));
    c.windowed = eng::rememberedWindowMode(docs) == eng::WindowMode::windowed;
  }
  eng::SdlWindowOptions wo;
  wo.fullscreen = !c.windowed;
  wo.contentWidth = cfg.contentWidth;
  wo.contentHeight = cfg.contentHeight;
  std::unique_ptr<eng::SdlPlatform> platform;
  try {
    platform = std::make_unique<eng::SdlPlatform>(wo);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vesperglass: %s\n", e.what());
    return nullptr;
  }
  // The renderer's size callback keeps this pointer, so the platform must stay alive for as long
  // as the renderer may call it.
  eng::SdlPlatform* win = platform.get();
  auto renderer = std::make_unique<eng::GlRenderer>([win] { return win->drawableSize(); }, cfg.contentWidth,
                                                    cfg.contentHeight);
  eng::GlRenderer* gl = renderer.get();
  auto audio = std::make_unique<eng::SdlAudio>(nullptr);
  eng::SdlAudio* mixer = audio.get();

  auto engine = std::make_unique<eng::Engine>(c, std::move(platform), std::move(renderer), std::move(audio));
  gl->setResources(&engine->resources);
  mixer->setResources(&engine->resources);
  if (auto fonts = eng::makeTtfFonts(&engine->resources)) {
    // The renderer and the measurer share one set of fonts, and with it the cached layouts.
    gl->setFonts(fonts);
    engine->setTextMeasurer(std::make_unique<eng::TtfTextMeasurer>(fonts));
  } else {
    std::fprintf(stderr, "vesperglass: no font found; labels will not show\n");
  }
  eng::installImageProbe(*engine);
  return engine;
}

}  // namespace vg
