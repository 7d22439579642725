#include "game/foundation/error_handler.hpp"

#include "game/foundation/context.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/scene_names.hpp"

namespace vg {

namespace {

#ifdef VG_SOURCE_DIR
constexpr std::string_view kErrBuildFolder = VG_SOURCE_DIR "/";
#else
constexpr std::string_view kErrBuildFolder = "";
#endif
// Our engine's own name, as it shows in its source paths and messages.
constexpr std::string_view kErrEngineName = "engine";

void errReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

std::string cleanErrorText(std::string text, std::string_view buildFolder, std::string_view engineName) {
  // Paths on the development machine run through the project folder: drop everything up to it.
  for (int i = 0; i < 20; ++i) {
    auto pos = text.find("Project");
    if (pos == std::string::npos) break;
    text.erase(0, pos + 7);
  }
  // The engine's folder on the build machine, then the rest of that machine's source folder.
  if (!buildFolder.empty()) {
    errReplaceAll(text, std::string(buildFolder) + std::string(engineName), "");
    errReplaceAll(text, buildFolder, "");
  }
  errReplaceAll(text, engineName, "framework");
  return text;
}

ErrorHandler::ErrorHandler(Foundation& game) : game_(game) {}

ErrorHandler::~ErrorHandler() {
  if (installed_) game_.engine.errors.setHandler({});
}

void ErrorHandler::install() {
  installed_ = true;
  game_.engine.errors.setHandler([this](const eng::ErrorInfo& info) { return handle(info); });
}

std::optional<std::string> ErrorHandler::cleanMessage(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  return cleanErrorText(std::move(*text), kErrBuildFolder, kErrEngineName);
}

void ErrorHandler::exitRule() {
  if (game_.util.isIos) return;
  game_.engine.requestQuit();
}

bool ErrorHandler::handle(const eng::ErrorInfo& info) {
  if (!catchErrors) return true;
  // An error raised by the handler's own steps is not handled again from inside.
  if (running_) {
    game_.console.line("error inside the error handler: " + info.message);
    return true;
  }
  running_ = true;
  ++handled_;
  // Each step guards itself, so an error at any moment of the start-up still reaches the popup.
  auto step = [this](const char* what, auto&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      game_.console.line(std::string("error handler: ") + what + ": " + e.what());
    } catch (...) {
      game_.console.line(std::string("error handler: ") + what + " failed");
    }
  };
  auto& engine = game_.engine;

  step("room", [&] {
    if (engine.scenes.get(kGameSceneName)) engine.scenes.removeScene(kGameSceneName);
  });
  step("timers", [&] {
    engine.timers.cancelAll();
    engine.transitions.cancelAll();
  });
  game_.util.stopAllSprites = true;
  step("sound", [&] {
    auto& snd = game_.soundMng;
    if (!snd.isInit) return;
    snd.musicFadeOut(1, 1);
    snd.musicFadeOut(2, 1);
    snd.goingToMenu = true;
    snd.onSceneDestroy();
    if (auto* e = snd.effect("fotoRotte")) e->play(1);
  });

  std::string text = cleanMessage(info.message).value_or("");
  if (auto trace = cleanMessage(info.trace); trace && !trace->empty()) text += "\n" + *trace;
  lastText_ = text;

  bool shown = false;
  step("popup", [&] {
    auto& popUp = game_.popUp;
    popUp.hide();
    const auto& m = engine.display.metrics;
    PopupRow row;
    row.text = text;
    row.size = 8;
    row.width = m.actualWidth - 50;
    row.height = 100;
    auto exit = [this] { exitRule(); };
    popUp.show(std::nullopt, 180, "Whoops", {row}, exit, game_.txtMng.getStory(159), "", false, exit);
    shown = popUp.isShowed;
  });
  step("breadcrumb", [&] { game_.gameSettings.logBreadcrumb("[SCRIPT ERROR]: " + text); });
  running_ = false;
  // Without a popup the player would be left with a stopped game and no way out.
  if (!shown) exitRule();
  return true;
}

}  // namespace vg
