/*
 * Opens the SDL window and its OpenGL context, turns SDL's event queue into engine events and
 * shows finished frames. The constructor brings up the subsystems, window, context and swap
 * interval in that order, undoing the earlier steps when one fails. During pollEvents, application
 * and window events are queued directly, the full-screen keys are used up here, and the rest goes
 * to input_, which calls back into this class to map window points to content. After a swap,
 * present may sleep to hold the frame rate.
 */
#include "engine/platform/sdl_platform.hpp"

#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/input/events.hpp"
#include "engine/render/gl_renderer.hpp"

namespace eng {

SdlPlatform::SdlPlatform(const SdlWindowOptions& o) : contentW_(o.contentWidth), contentH_(o.contentHeight) {
  // Fingers arrive as fingers; the mouse is turned into touch id 0 by us.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Controller events keep arriving while the window does not have the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  // A constructor that throws never reaches the destructor, so each failure path releases what
  // exists so far. The error text is copied first because the cleanup calls may change SDL's
  // message.
  if (!window_) {
    std::string err = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("SDL window: " + err);
  }
  gl_ = SDL_GL_CreateContext(window_);
  // SDL_GL_CreateContext leaves the new context current, which the version query needs. Epoxy
  // reports major times ten plus minor, so 3.3 reads as 33.
  if (!gl_ || epoxy_gl_version() < 33) {
    std::string err = gl_ ? "OpenGL 3.3 is not available" : SDL_GetError();
    if (gl_) SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("OpenGL context: " + err);
  }
  SDL_GL_MakeCurrent(window_, gl_);
  // An interval of -1 asks for adaptive vsync, where a late frame is swapped at once; drivers
  // without it return an error and get plain vsync.
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  vsync_ = o.vsync;
  // Both callbacks hold this object's address, which stays good because input_ is a member and the
  // class cannot be copied.
  input_.toContent = [this](float wx, float wy, float& cx, float& cy) { toContent(wx, wy, cx, cy); };
  input_.windowSize = [this] { return windowSize(); };
}

SdlPlatform::~SdlPlatform() {
  // The context goes before the window it was made for, and both before the video subsystem.
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

std::string SdlPlatform::name() const {
  std::string p = SDL_GetPlatform();
  if (p == "Linux") return "linux";
  if (p == "Windows") return "win32";
  if (p == "Mac OS X") return "macos";
  if (p == "Android") return "android";
  if (p == "iOS") return "ios";
  return p;
}

std::pair<int, int> SdlPlatform::drawableSize() const {
  int w = 0, h = 0;
  // This is in pixels and can exceed windowSize, which is in points, on a high-DPI display.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

std::pair<int, int> SdlPlatform::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlPlatform::toContent(float wx, float wy, float& cx, float& cy) const {
  auto [w, h] = windowSize();
  // The letterbox is computed from points, not pixels, to match the event coordinates, and afresh
  // on each call, so a resize needs no update here. With an offset of 40 and a scale of 2, window
  // x 240 becomes content x 100. Points in the bars fall outside the content range and are not
  // clamped.
  Letterbox lb = computeLetterbox(w, h, contentW_, contentH_);
  cx = (wx - float(lb.x)) / lb.scale;
  cy = (wy - float(lb.y)) / lb.scale;
}

void SdlPlatform::pollEvents(Events& ev) {
  // Opening waits for the first poll because it needs an Events to report to; the flag keeps it
  // from happening twice.
  if (!openedPads_) {
    input_.openConnected(ev);
    openedPads_ = true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: {
        quit_ = true;
        SystemEvent s;
        s.type = "applicationExit";
        ev.queue(s);
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        ev.queue(SystemEvent{"applicationSuspend"});
        break;
      case SDL_APP_LOWMEMORY:
        ev.queue(SystemEvent{"memoryWarning"});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        ev.queue(SystemEvent{"applicationResume"});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ev.queue(ResizeEvent{});
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) ev.queue(SystemEvent{"applicationSuspend"});
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) ev.queue(SystemEvent{"applicationResume"});
        break;
      case SDL_KEYDOWN:
        // The platform's full-screen toggles are not game keys.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          setFullscreen(!isFullscreen());
          break;
        }
        input_.handle(e, ev);
        break;
      default:
        input_.handle(e, ev);
        break;
    }
  }
}

void SdlPlatform::present() {
  SDL_GL_SwapWindow(window_);
  // Where the swap does not wait for the display (virtual servers, vsync off by the driver),
  // frames are paced to 60 a second here.
  constexpr double kPeriod = 1000.0 / 60;
  double now = double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
  // The 1 ms of slack leaves a display-paced swap alone. A swap 5 ms after the last one waits 11
  // ms (11.67 cut to whole milliseconds), while one after 16 ms does not wait. The starting value
  // of -1 exempts the first frame.
  if (vsync_ && lastPresentMs_ >= 0 && now - lastPresentMs_ < kPeriod - 1) {
    SDL_Delay(Uint32(kPeriod - (now - lastPresentMs_)));
    // The clock is read again so that the next period counts from the end of the sleep.
    now = double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
  }
  lastPresentMs_ = now;
}

void SdlPlatform::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlPlatform::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlPlatform::showCursor(bool v) { SDL_ShowCursor(v ? SDL_ENABLE : SDL_DISABLE); }

bool SdlPlatform::openURL(const std::string& url) {
  // SDL hands the address to the desktop's opener as one argument, never to a shell.
  return isSafeHttpsUrl(url) && SDL_OpenURL(url.c_str()) == 0;
}

std::vector<std::string> SdlPlatform::preferredLocales() const {
  std::vector<std::string> out;
  if (SDL_Locale* l = SDL_GetPreferredLocales()) {
    // The array ends at an entry with a null language, and one SDL_free releases all of it. The
    // country may be null: "pt" with "BR" gives "pt-BR", without it just "pt".
    for (SDL_Locale* p = l; p->language; ++p) {
      std::string s = p->language;
      if (p->country) s += std::string("-") + p->country;
      out.push_back(s);
    }
    SDL_free(l);
  }
  // Callers can take the first entry without checking for an empty list.
  if (out.empty()) out.push_back("en");
  return out;
}

void SdlPlatform::startTextInput() {
  input_.textInput = true;
  SDL_StartTextInput();
}

void SdlPlatform::stopTextInput() {
  input_.textInput = false;
  SDL_StopTextInput();
}

bool SdlPlatform::activateMultitouch() {
  // Without a touch device the setting stays as it was.
  if (SDL_GetNumTouchDevices() <= 0) return false;
  input_.multitouch = true;
  return true;
}

void SdlPlatform::setIdleTimer(bool enabled) {
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace eng
