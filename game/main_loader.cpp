/*
 * Carries the game from launch to its first scene. Entry waits for the first screen-ready call
 * and, after a short delay, calls MainLoader::load, which sets up error handling and then runs the
 * steps, back to back in developer mode or on timers otherwise. The steps must keep their order,
 * since they hand results on through the loader's fields, the shared util and the settings: the
 * build variables decide which episodes add languages and sounds, and the settings are loaded
 * before defaults and key maps are filled in. The finishing step installs the listeners and loads
 * the sound effects, whose callback runs endStep to open the scene.
 */
#include "game/main_loader.hpp"

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "engine/input/keynames.hpp"
#include "engine/platform/window_prefs.hpp"
#include "game/foundation/asset_pack.hpp"
#include "game/foundation/sprite_creator.hpp"
#include "game/game.hpp"

namespace vg {

namespace {

// The developer start-up packs the assets afresh: the old archive goes first, so a failed packing
// never leaves a stale one to be read.
void loaderRebuildArchive(Game& game, bool audioEmbedded) {
  namespace fs = std::filesystem;
  auto& util = game.util;
  const std::string& resFolder = game.engine.resources.folder();
  if (resFolder.empty()) {
    util.print(std::string(kArchiveFile) + " not rebuilt: the resource folder is not on disk");
    return;
  }
  const fs::path archive = fs::path(resFolder) / kArchiveFile;
  fs::path project = game.gameSettings.imgPath;
  std::error_code ec;
  // The error_code overload reports an unreadable path as a missing folder instead of throwing,
  // and the resource folder is packed in its place.
  if (project.empty() || !fs::is_directory(project, ec)) {
    util.print("project folder \"" + game.gameSettings.imgPath +
               "\" not found: packing the resource folder " + resFolder);
    project = resFolder;
  }
  // Removing a file that does not exist sets no error, so the message appears only when an
  // existing archive could not be deleted. Packing is tried in either case.
  fs::remove(archive, ec);
  if (ec) util.print(std::string("cannot delete the old ") + kArchiveFile + ": " + ec.message());
  std::string error;
  if (packArchive(project, archive, audioEmbedded, &error)) {
    util.print("packed " + project.string() + " into " + kArchiveFile);
  } else {
    // A failure is only printed. The caller finds out by testing whether the archive file exists,
    // and then falls back to loose files.
    util.print(std::string(kArchiveFile) + " not packed: " + error);
  }
}

}  // namespace

// The axes are tested apart, so the cursor slides along an edge. With a visible area from 0 to 480
// across and 0 to 320 down, an event at (480, 100) leaves x alone and sets y to 100.
void moveCursor(eng::DisplayObject& cursor, const eng::MouseEvent& e, const eng::ScreenMetrics& m) {
  if (e.x > m.left() && e.x < m.right()) cursor.x = e.x;
  if (e.y > m.top() && e.y < m.bottom()) cursor.y = e.y;
}

// --- the loader ---

MainLoader::MainLoader(Game& game) : game_(game) {}

// The listeners capture this, so they must go before the loader does. An id of 0 means the
// listener was never added; the memory listener sits on the same system signal as the general one.
MainLoader::~MainLoader() {
  auto& ev = game_.engine.events;
  if (keyId_) ev.key.remove(keyId_);
  if (systemId_) ev.system.remove(systemId_);
  if (memoryId_) ev.system.remove(memoryId_);
  if (mouseId_) ev.mouse.remove(mouseId_);
  if (grp) grp->removeSelf();
}

// Both are needed: the switch built into the loader and the option of this run.
bool MainLoader::devMode() const { return switches.devTools && game_.options.dev; }

void MainLoader::load() {
  if (started_) return;
  // Set before any work, so a second call returns at once even while the first is still running.
  started_ = true;
  auto& util = game_.util;
  auto& engine = game_.engine;
  loadedAt_ = engine.clock.now();

  // 1. Every error from here on reaches the handler.
  game_.errorHandler.catchErrors = switches.catchErrors;
  game_.errorHandler.install();

  // 2. Base modules. The save wrap flag is read by the save layer at each write, so setting it here
  // before anything is written is enough.
  util.criptaSalvataggi = !devMode();
  game_.loadsave.removeStaleTempFiles();
  if (!util.isAndroid && !util.isIos) keepWindowRecordIfDamaged();
  if (!util.isAndroid && !util.isIos && !engine.config.windowed) engine.platform().setFullscreen(true);
  if (devMode()) {
    // The whole existing object is kept so that buildVarsStep can merge its fields into it and
    // compare the result. A missing file, or one that is not an object, starts from an empty
    // object.
    auto existing = game_.loadsave.load(kBuildVarsFile, Folder::resources);
    buildVarsObject_ = existing && existing->is_object() ? *existing : Json::object();
  }
  const auto& settings = game_.gameProgress.settings;
  auto dbg = settings.find("isDebug");
  // A missing or non-boolean entry counts as false.
  util.isDebug = dbg != settings.end() && dbg->is_boolean() && dbg->get<bool>();
  util.isMultitouchOn = engine.platform().activateMultitouch();
  grp = engine.display.newGroup(&engine.display.stage());

  // Developer mode uses no step timers: each step returns before the next begins. The end step is
  // not in this list, because it comes from the callback that finishStep gives to the sound
  // loader.
  if (devMode() && switches.stepsAtOnce) {
    buildVarsStep();
    settingsStep();
    defaultsStep();
    inputMapsStep();
    soundStep();
    mouseStep();
    finishStep();
    showDeveloperLabel();
    return;
  }
  if (util.isAndroid) {
    // Added before the memory probe and only once, so a warning that arrives during the timed
    // steps is already heard.
    if (!memoryId_)
      memoryId_ = engine.events.system.add([this](const eng::SystemEvent& e) { onMemoryWarning(e); });
    util.print("............Checking device RAM...........");
    if (auto gb = util.getRAM()) {
      util.print("device memory: " + std::to_string(*gb));
      // Exactly 2 GB counts as low. When the device gives no figure the flag is left as it is, and
      // a later memory warning can still set it.
      if (*gb <= 2) {
        util.print("LOW MEMORY DEVICE: <= 2 GB");
        util.lowRAM = true;
      }
    }
  }
  scheduleSteps();
}

// Pairs each step with the entry of kStartSteps at the same index. All the timers are set in this
// one call, so the offsets are measured from the same moment: the sound step is due at 300 ms and
// the mouse step at 1200 ms, not 1200 ms after it.
void MainLoader::scheduleSteps() {
  using Step = void (MainLoader::*)();
  static constexpr Step steps[] = {&MainLoader::buildVarsStep, &MainLoader::settingsStep,
                                   &MainLoader::defaultsStep,  &MainLoader::inputMapsStep,
                                   &MainLoader::soundStep,     &MainLoader::mouseStep,
                                   &MainLoader::finishStep};
  // This checks only that the lengths match. Swapping two entries in one table but not in the
  // other still compiles, and runs steps at each other's times.
  static_assert(std::size(steps) == std::size(kStartSteps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    Step s = steps[i];
    game_.util.makeTimer(kStartSteps[i].at, [this, s] { (this->*s)(); });
  }
}

// Settles three things the later steps rely on: whether files come from the archive, which
// episodes this build includes, and the languages and sounds those episodes add.
void MainLoader::buildVarsStep() {
  stepsRun.push_back("buildVars");
  auto& util = game_.util;
  auto& res = game_.engine.resources;
  if (devMode()) {
    if (auto text = res.read(kBuildSettingsFile)) {
      buildFlags = parseBuildFlags(*text);
      for (const auto& l : buildFlags.log) util.print(l);
      // Each table with languages replaces the list, so the last such episode wins. If episodes 1
      // and 2 both have languages, the list of episode 2 stays.
      for (int ep : buildFlags.episodes)
        if (auto table = game_.episodes.load(EpisodeRegistry::episodeId(ep)); table && table->hasLangs)
          game_.gameSettings.allLangs = table->allLangs;
      BuildVars v{buildFlags.episodes, buildFlags.isAudioEmbedded};
      Json updated = mergeBuildVars(buildVarsObject_, v);
      // Rewritten only when it changes, so a developer start leaves the resource folder as it was.
      if (updated != buildVarsObject_) game_.loadsave.save(updated, kBuildVarsFile, Folder::resources, false);
      buildVarsObject_ = updated;
      // Only the presence of this file matters here; its content is not read.
      if (res.exists(kBuildingNowFile)) {
        util.print("making translation files shorter");
        game_.txtSource.removeEpisodes(game_.gameSettings.allLangs, buildFlags.episodes);
      }
    } else {
      util.print(std::string("no ") + kBuildSettingsFile + ": build variables kept as they are");
    }
    archiveMode = buildFlags.archiveMode;
  } else {
    // Outside developer mode the archive file itself is the switch: if it is there, archive mode
    // is on.
    archiveMode = game_.bundle.archiveFileExists();
  }
  // The shared flag must be set before loadBundleReader runs, because it is read back afterwards
  // as the final answer.
  util.zarBundleOn = archiveMode;

  if (devMode()) {
    util.print("checking langs...");
    util.print("creating langs...");
    game_.txtSource.prepare(game_.gameSettings.allLangs);
    util.print("creating langs over.");
    util.print("loading sprites...");
    game_.spriteCreator.execute();
    util.print("loading sprites over.");
    // Packing comes after the language and sprite work above, so the archive is made from the
    // files as they stand once that is done.
    if (archiveMode && switches.rebuildArchive) loaderRebuildArchive(game_, buildFlags.isAudioEmbedded);
    // Without an archive (packing failed, or rebuilding is off and none was packed) the start-up
    // reads the loose files rather than fail on a missing archive.
    if (archiveMode && !game_.bundle.archiveFileExists()) {
      util.print(std::string("archive mode without ") + kArchiveFile + ": loose files");
      archiveMode = false;
      util.zarBundleOn = false;
    }
  }

  game_.bundle.loadBundleReader();
  archiveMode = util.zarBundleOn;  // off when the archive did not open
  // The image loader is given its reader only now, after the bundle has been opened or archive
  // mode has been turned off.
  game_.imgLoader.setBundleReader();

  Json vars;
  // In archive mode the variables come from the archive alone; a loose copy is not tried when the
  // archived one is missing or damaged.
  if (archiveMode && game_.bundle.BundleReader) {
    if (auto bytes = game_.bundle.BundleReader->fetch(kBuildVarsFile)) {
      if (auto j = eng::parseJson(*bytes))
        vars = *j;
      else
        util.print(std::string("damaged file ") + kBuildVarsFile + " in " + kArchiveFile + ": not JSON");
    }
  } else if (auto j = game_.loadsave.load(kBuildVarsFile, Folder::resources)) {
    vars = *j;
  }
  // A damaged file also leaves vars null, so this message follows the one about the damage.
  if (vars.is_null()) util.print(std::string(kBuildVarsFile) + " missing: this build includes episode 1");
  buildVars = parseBuildVars(vars);
  util.purchasedEpisodes = buildVars.purchasedEpisodes;

  // Runs in both modes and merges each included episode's table into the game settings. An episode
  // without a table is skipped. soundStep later reads the audio files from those settings.
  for (int ep : util.purchasedEpisodes) {
    util.print("preparo file audio per episodio " + std::to_string(ep));
    util.print("carico lingue disponibili x episodio numero: " + std::to_string(ep));
    if (auto table = game_.episodes.load(EpisodeRegistry::episodeId(ep)))
      game_.gameSettings.mergeEpisode(*table);
  }
}

// The settings must be loaded first, because the saved language is read from them.
void MainLoader::settingsStep() {
  stepsRun.push_back("settings");
  auto& gp = game_.gameProgress;
  gp.loadSettings();
  // The language files are loaded only if they are not loaded yet. When init refuses them the
  // exception leaves this step, and no language is chosen.
  if (!game_.txtMng.isLoaded() && !game_.txtMng.init(game_.gameSettings.allLangs))
    throw std::runtime_error("the language files disagree: start-up stopped");
  std::optional<std::string> saved;
  if (auto it = gp.settings.find("lang"); it != gp.settings.end() && it->is_string())
    saved = it->get<std::string>();
  // The value returned by loadLang is written back, so the settings name the language the text
  // manager settled on rather than only what was saved.
  gp.settings["lang"] = game_.txtMng.loadLang(saved);
}

// Replaces only missing entries and those of another type. A saved text "3" for velocitaDialoghi
// becomes the number 2, while any saved number is kept without a range check.
void MainLoader::defaultsStep() {
  stepsRun.push_back("defaults");
  auto& s = game_.gameProgress.settings;
  if (!s.contains("velocitaDialoghi") || !s["velocitaDialoghi"].is_number()) s["velocitaDialoghi"] = 2;
  if (!s.contains("specs") || !s["specs"].is_number()) s["specs"] = 0;
}

// Both maps follow one pattern: hand the saved value, or null, to the code that checks it, then
// store the map in use back into the settings.
void MainLoader::inputMapsStep() {
  stepsRun.push_back("inputMaps");
  auto& gp = game_.gameProgress;
  auto& s = gp.settings;
  Json savedController = s.contains("controllerConfig") ? s["controllerConfig"] : Json();
  s["controllerConfig"] = game_.controllerAdapter.init(savedController);
  Json savedKeyboard = s.contains("keyboardConfig") ? s["keyboardConfig"] : Json();
  auto checked = checkKeyboardMap(savedKeyboard);
  if (checked.map) {
    game_.util.dftKeyboard.swap(*checked.map);  // ordered_map has const keys: no assignment
    // Some entries were unusable and took default keys, while the rest of the player's map is
    // kept. The names are joined with commas for the message.
    if (!checked.replaced.empty()) {
      std::string names;
      for (const auto& a : checked.replaced) names += (names.empty() ? "" : ", ") + a;
      game_.util.print("keyboardConfig: default keys for the unusable entries " + names);
    }
  } else if (!savedKeyboard.is_null()) {
    // Nothing saved is the normal first start, so only a saved map that cannot be used is
    // reported.
    game_.util.print("keyboardConfig not usable: default keys");
  }
  s["keyboardConfig"] = keyMapToJson(game_.util.dftKeyboard);
  // One save at the end also writes the language and the defaults that the two earlier steps put
  // into the settings.
  gp.saveSettings();
}

void MainLoader::soundStep() {
  stepsRun.push_back("sound");
  auto& snd = game_.soundMng;
  const auto& audio = game_.gameSettings.audioFiles;
  // Set ahead of init, from the build variables read by the first step.
  snd.embedAudio = buildVars.isAudioEmbedded;
  snd.init(audio);
  snd.volumeChanged(static_cast<float>(game_.gameProgress.settingNumber("volume", 10)));
  snd.playMusic("menu");
  snd.initSoundEffects(audio);
}

// Only Windows gets the drawn cursor; elsewhere no image is made and no mouse listener is added.
void MainLoader::mouseStep() {
  stepsRun.push_back("mouse");
  auto& util = game_.util;
  if (!util.isWindows) return;
  auto& engine = game_.engine;
  auto img = game_.imgLoader.createNewImage(kMouseImage, 0, 0, &engine.display.stage(), true);
  if (img) {
    // With the anchor at 0 the image's top left corner, not its centre, lies on the pointer
    // position.
    img->anchorX = img->anchorY = 0;
    img->x = img->y = 0;
    // Hidden until the first mouse event, which gives it a real position; otherwise it would show
    // at the corner of the stage.
    img->isVisible = false;
  }
  util.mouse = img;
  if (!mouseId_) mouseId_ = engine.events.mouse.add([this](const eng::MouseEvent& e) { onMouse(e); });
  engine.platform().showCursor(false);
}

void MainLoader::onMouse(const eng::MouseEvent& e) {
  auto& cursor = game_.util.mouse;
  if (!cursor || cursor->isRemoved()) return;
  cursor->isVisible = true;
  // Repeated at each event, because objects added to the same parent since the last one would
  // otherwise cover the cursor.
  if (auto* p = cursor->parent()) p->toFront(cursor.get());
  moveCursor(*cursor, e, game_.engine.display.metrics);
}

void MainLoader::finishStep() {
  stepsRun.push_back("finish");
  auto& util = game_.util;
  const auto& s = game_.gameProgress.settings;
  // The saved setting can only switch error catching on. With the loader's switch on, a saved
  // false has no effect.
  game_.errorHandler.catchErrors =
      switches.catchErrors || (s.contains("catchErrors") && s["catchErrors"] == true);
  util.isKeyboard = util.isWindows;
  game_.achievements.init();
  auto& ev = game_.engine.events;
  // The key slot sees a key before the on-screen buttons act on it: a press that opens a panel
  // must not also press the panel's selected button.
  if (!keyId_) keyId_ = ev.key.add([this](const eng::KeyEvent& e) { onKey(e); }, eng::kEarlyListener);
  if (!systemId_) systemId_ = ev.system.add([this](const eng::SystemEvent& e) { onSystem(e); });
  // The start-up ends through this callback, so the first scene does not open until the sound
  // loader reports back.
  game_.soundMng.loadAllSoundEffects([this] { endStep(); }, true);
}

// A room named in the options leads to the game scene even outside developer mode.
std::string MainLoader::endSceneName() const {
  if ((devMode() && switches.gameSceneFirst) || !game_.options.room.empty()) return kGameSceneName;
  return kMenuSceneName;
}

// The guard makes a repeated callback harmless: the saved game is prepared and the scene opened
// once.
void MainLoader::endStep() {
  if (ended_) return;
  ended_ = true;
  stepsRun.push_back("end");
  auto& util = game_.util;
  auto& engine = game_.engine;
  const std::string target = endSceneName();
  if (target == kGameSceneName) {
    // Episode 1's saved game (a new game without one); the game scene opens the saved room, or the
    // room GameOptions::room names.
    const std::string ep = "ep1";
    // The episode is set up first, then its save file is prepared, and only then is the game
    // continued from it.
    game_.navigator.setup(ep);
    game_.gameProgress.prepareFile(ep);
    game_.gameProgress.continueGame();
  } else {
    util.menu = "menu.splash";
  }
  // Running transitions and timers are stopped before the scene change, so that nothing left from
  // the start-up acts on the new scene.
  engine.transitions.cancelAll();
  util.stopAllTimers();
  if (grp) grp->removeSelf();
  grp.reset();
  engine.scenes.gotoScene(target);
}

void MainLoader::showDeveloperLabel() {
  // The group is already gone if the sound callback ended the start-up inside finishStep, which
  // load calls just before this.
  if (!grp) return;
  const auto& m = game_.engine.display.metrics;
  const char* text = buildFlags.isWindows ? " WINDOWS (CTRL + SHIFT + B) " : " ANDROID (CTRL + B) ";
  game_.uiKit.createResizedLabel(grp.get(), std::string(text), m.centerX(), m.top() + 50, "left", 16);
}

// A file counts as sound when a window mode can be read from it.
bool MainLoader::keepWindowRecordIfDamaged() {
  return game_.loadsave.keepAsideIfDamaged(eng::kWindowPrefsFile,
                                           [](const Json& j) { return eng::windowModeOf(j).has_value(); });
}

// Runs the current menu's key slot, then sends Enter again as the key mapped to "ee". If "ee" is
// mapped to "space", the second event comes back through here as "space", fails the test for
// "enter" and goes no further.
void MainLoader::onKey(const eng::KeyEvent& e) {
  auto& util = game_.util;
  // A copy: the handler may hand the slot to someone else while it runs.
  if (KeyHandler h = util.onKeyForCurrentMenu) h(e);
  if (!util.isKeyboard || e.keyName != "enter") return;
  const std::string ee = keyFor(util.dftKeyboard, "ee");
  // Without this test, an action mapped to Enter itself would send the same event again without
  // end.
  if (ee.empty() || ee == "enter") return;
  // The copy keeps the other fields of the event, so listeners see the same key action under
  // another name.
  eng::KeyEvent again = e;
  again.keyName = ee;
  again.isMine = true;
  game_.engine.events.dispatchKey(again);
}

void MainLoader::onSystem(const eng::SystemEvent& e) {
  auto& util = game_.util;
  if (e.type == "applicationExit") {
    std::string why;
    // The order of the conditions matters: the record is written only after
    // keepWindowRecordIfDamaged has said the place is free. When it says no, nothing is written
    // and nothing is printed.
    if (!util.isAndroid && !util.isIos && keepWindowRecordIfDamaged() &&
        !eng::rememberWindowMode(game_.engine.documents, eng::WindowMode::fullscreen, &why))
      util.print(std::string("File error: cannot write ") + eng::kWindowPrefsFile + ": " + why);
  } else if (e.type == "applicationSuspend") {
    if (util.lowMemoryWarningOccoured && !util.isIos) game_.engine.requestQuit();
  }
}

// Listens on the same signal as onSystem, so other event types are dropped first.
void MainLoader::onMemoryWarning(const eng::SystemEvent& e) {
  if (e.type != "memoryWarning") return;
  game_.util.print("Memory warning received!");
  game_.util.lowRAM = true;
}

// --- the entry ---

Entry::Entry(Game& game) : game_(game) {}

// The resize listener captures this and must be removed by hand; the pending timer is tied to
// alive_ instead.
Entry::~Entry() {
  if (resizeId_) game_.engine.events.resize.remove(resizeId_);
}

void Entry::run() {
  game_.engine.platform().setIdleTimer(false);
  if (!resizeId_)
    resizeId_ = game_.engine.events.resize.add([this](const eng::ResizeEvent&) { onScreenReady(); });
  // Called directly, so the start does not depend on a resize event ever arriving.
  onScreenReady();
}

void Entry::onScreenReady() {
  if (scheduled_) return;
  // Set when the timer is made, not when it fires, so a resize within the 10 ms delay does not
  // schedule a second load.
  scheduled_ = true;
  game_.engine.timers.performWithDelay(
      kLoaderDelay, [this](const eng::TimerEvent&) { game_.mainLoader.load(); }, 1, {}, alive_);
}

}  // namespace vg
