/*
 * Runs the start-up loader on a headless engine under different platform names and options, and
 * checks what each step leaves behind. Starting the game leads to the screen callback, which
 * starts the loader; its steps then run in order, spread over time for a player and at once in
 * developer mode, and the last one opens a scene. Tests therefore prepare files, platform flags
 * and scenes before start, then run the engine just far enough for the step they look at. Two
 * tests at the top check the key map and cursor rules on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/io/zip_writer.hpp"
#include "engine/platform/window_prefs.hpp"
#include "game/main_loader.hpp"
#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

// Entries missing from the file take their defaults silently and unknown actions are dropped; an
// entry that is present but unusable takes its default and is listed in replaced. Without an
// object that has an ee entry there is no map at all.
TEST(KeyboardMap, UnusableEntriesTakeTheirDefaultsOneByOne) {
  struct Case {
    const char* json;
    bool usable;
    std::vector<std::pair<const char*, const char*>> want;  // action, key
    std::vector<std::string> replaced;
  };
  // What a full pass of the binding screen saves: movement on the arrows, the arrows themselves
  // unchanged.
  const char* arrows = R"({"ee":"e","ff":"f","oo":"o","ii":"i","hh":"h","zz":"z","leftShift":"leftShift",
      "ww":"up","aa":"left","ss":"down","dd":"right","up":"up","down":"down","left":"left","right":"right"})";
  // A key may serve one action, except that a movement action may share the arrow of its own
  // direction: ww on "up" stays, while ww on "down" clashes with the down action and returns to w.
  // When ee takes f and the file has no ff, ff keeps its default f and ee gives way.
  const std::vector<Case> cases = {
      {R"({"ee":"k","ff":"l","extra":"q"})",
       true,
       {{"ee", "k"}, {"ff", "l"}, {"ww", "w"}, {"extra", ""}},
       {}},
      {arrows, true, {{"ww", "up"}, {"aa", "left"}, {"ss", "down"}, {"dd", "right"}, {"up", "up"}}, {}},
      {R"({"ee":"k","ww":42,"dd":"l"})", true, {{"ee", "k"}, {"ww", "w"}, {"dd", "l"}}, {"ww"}},
      {R"({"ee":"enter","dd":"l"})", true, {{"ee", "e"}, {"dd", "l"}}, {"ee"}},
      {R"({"ee":"space"})", true, {{"ee", "e"}}, {"ee"}},
      {R"({"ee":"escape"})", true, {{"ee", "e"}}, {"ee"}},
      {R"({"ee":"k","ff":"k"})", true, {{"ee", "k"}, {"ff", "f"}}, {"ff"}},
      {R"({"ee":"k","ff":"no such key"})", true, {{"ff", "f"}}, {"ff"}},
      {R"({"ee":"k","ww":"down"})", true, {{"ee", "k"}, {"ww", "w"}, {"down", "down"}}, {"ww"}},
      {R"({"ee":"k","ii":"space"})", true, {{"ii", "space"}}, {}},  // only `ee` has reserved keys
      {R"({"ee":"f","dd":"l"})", true, {{"ee", "e"}, {"ff", "f"}, {"dd", "l"}}, {"ee"}},
      // ww's default is taken by ee, so nothing of the file can be kept.
      {R"({"ee":"w","ww":42,"dd":"l"})", true, {{"ee", "e"}, {"ww", "w"}, {"dd", "d"}}, {"ee", "ww", "dd"}},
      {R"({"ff":"l"})", false, {}, {}},  // no ee entry
      {R"(["e"])", false, {}, {}},
      {R"("e")", false, {}, {}},
  };
  for (const auto& c : cases) {
    auto checked = vg::checkKeyboardMap(eng::Json::parse(c.json));
    ASSERT_EQ(checked.map.has_value(), c.usable) << c.json;
    EXPECT_EQ(checked.replaced, c.replaced) << c.json;
    if (!checked.map) continue;
    // keyFor answers with an empty string for an action the map lacks, which is how "extra" is
    // seen to be dropped.
    for (const auto& [action, key] : c.want) EXPECT_EQ(vg::keyFor(*checked.map, action), key) << c.json;
  }
}

TEST(Cursor, KeepsACoordinateOnOrBeyondAnEdge) {
  eng::ScreenMetrics m;  // 0..400 x 0..200
  eng::RectShape cursor(4, 4);
  struct Case {
    float x, y, wantX, wantY;
  };
  // The cases run in order on one cursor, so each builds on the one before. x = 450 is outside, so
  // x stays 100 while y still moves to 60; x = 400 lies on the edge and counts as outside too. In
  // the fifth case both values are on an edge and nothing moves.
  const std::vector<Case> cases = {
      {100, 50, 100, 50}, {450, 60, 100, 60}, {400, 70, 100, 70},
      {120, -5, 120, 70}, {0, 200, 120, 70},  {399, 1, 399, 1},
  };
  for (const auto& c : cases) {
    eng::MouseEvent e;
    e.x = c.x;
    e.y = c.y;
    vg::moveCursor(cursor, e, m);
    EXPECT_EQ(cursor.x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(cursor.y, c.wantY) << c.x << "," << c.y;
  }
}

// An engine whose platform name is set before the game reads it.
struct LoaderGame {
  vgtest::TempDir data;
  std::optional<vgtest::TempDir> resCopy;
  // Engine and game are optional so that the constructor can copy the resources first and name the
  // platform between building the two.
  std::optional<eng::Engine> engine;
  std::optional<vg::Game> game;
  explicit LoaderGame(std::string platform = "linux", vg::GameOptions o = {}, bool copyResources = false) {
    std::string res = VG_SOURCE_DIR "/resources";
    if (copyResources) {
      // Developer mode writes into the resource folder: give it a copy.
      resCopy.emplace();
      fs::copy(res, resCopy->path, fs::copy_options::recursive);
      res = resCopy->path.string();
    }
    engine.emplace(vgtest::headlessConfig(data.path, res));
    // The cast is to a reference, so it throws if the headless engine has another kind of
    // platform.
    dynamic_cast<eng::NullPlatform&>(engine->platform()).platformName = platform;
    game.emplace(*engine, std::move(o));
  }
  // The game is built on the engine and must go first. The other members follow in reverse order,
  // so the engine is gone before its folders are removed.
  ~LoaderGame() { game.reset(); }
  vg::Game& g() { return *game; }
  eng::Engine& e() { return *engine; }
  // Sends one phase only; a full key press takes a second call with Up.
  void key(const std::string& name, eng::KeyPhase phase = eng::KeyPhase::Down) {
    eng::KeyEvent k;
    k.phase = phase;
    k.keyName = name;
    engine->events.dispatchKey(k);
  }
};

// STAND-IN game scene: remembers what it was opened on.
struct GameSceneProbe : eng::Scene {
  vg::Game& game;
  // Belongs to the test, and must still be alive when the scene is created.
  std::string* openedRoom;
  GameSceneProbe(vg::Game& g, std::string* r) : game(g), openedRoom(r) {}
  void create() override {
    *openedRoom = "idx " + std::to_string(game.gameProgress.currentSceneIdx()) + " room " + game.options.room;
  }
};

TEST(MainLoader, ScreenCallbackFiringAgainStartsTheLoaderOnce) {
  LoaderGame lg;
  lg.g().start();
  // Together with start, the direct onScreenReady call and load below, this gives the loader
  // several chances to run. A second run would show up as repeated names in stepsRun.
  lg.e().events.dispatch(eng::ResizeEvent{});
  lg.g().entry.onScreenReady();
  lg.e().runFor(20);
  EXPECT_TRUE(lg.g().mainLoader.started());
  lg.g().mainLoader.load();  // a second call does nothing either
  lg.e().events.dispatch(eng::ResizeEvent{});
  // Long enough for the closing "end" step, which opens the menu and drops the loader's group.
  lg.e().runFor(2600);
  std::vector<std::string> want = {"buildVars", "settings", "defaults", "inputMaps",
                                   "sound",     "mouse",    "finish",   "end"};
  EXPECT_EQ(lg.g().mainLoader.stepsRun, want);
  EXPECT_EQ(lg.e().scenes.current(), vg::kMenuSceneName);
  EXPECT_EQ(lg.g().util.menu, "menu.splash");
  EXPECT_FALSE(lg.g().mainLoader.grp);
}

TEST(MainLoader, EnterIsResentAsTheActionKeyOnDesktopOnly) {
  for (std::string platform : {"linux", "android"}) {
    LoaderGame lg(platform);
    lg.g().start();
    lg.e().runFor(1600);  // past the finishing step
    std::vector<std::string> seen;
    // Takes over the menu's key slot and notes phase, key name and the isMine mark, which tells a
    // re-sent event from a real one. On desktop each phase of enter arrives first as itself and
    // then as e, the default key of ee.
    lg.g().util.onKeyForCurrentMenu = [&](const eng::KeyEvent& k) {
      seen.push_back(eng::phaseName(k.phase) + (" " + k.keyName) + (k.isMine ? " mine" : ""));
    };
    lg.key("enter");
    lg.key("enter", eng::KeyPhase::Up);
    if (platform == "linux") {
      EXPECT_EQ(seen, (std::vector<std::string>{"down enter", "down e mine", "up enter", "up e mine"}));
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{"down enter", "up enter"}));
    }
  }
}

TEST(MainLoader, UnusableSavedKeyMapKeepsTheDefaultsAndSavesThem) {
  LoaderGame lg;
  // Enter is reserved and cannot be ee's key, so that entry falls back to e. In the controller map
  // buttonB is a usable choice for ee, while "nope" names no button.
  lg.g().loadsave.save(eng::Json{{"keyboardConfig", {{"ee", "enter"}}},
                                 {"controllerConfig", {{"ee", "buttonB"}, {"ff", "nope"}}}},
                       vg::kSettingsFile);
  lg.g().start();
  lg.e().runFor(1600);
  EXPECT_EQ(vg::keyFor(lg.g().util.dftKeyboard, "ee"), "e");
  // Reads the file again, because the loader must write the corrected maps back and not just use
  // them in memory.
  auto saved = lg.g().loadsave.load(vg::kSettingsFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["keyboardConfig"]["ee"], "e");
  EXPECT_EQ((*saved)["controllerConfig"]["ee"], "buttonB");
  EXPECT_EQ((*saved)["controllerConfig"]["ff"], "buttonB");  // the bad entry keeps its default
  // Enter still reaches the slot once and is re-sent once.
  int n = 0;
  lg.g().util.onKeyForCurrentMenu = [&](const eng::KeyEvent&) { ++n; };
  lg.key("enter");
  // One call for the real enter and one for the re-sent key. A higher count would mean that the
  // re-sent event was itself sent on again.
  EXPECT_EQ(n, 2);
}

TEST(MainLoader, AMapOnTheArrowsSurvivesARestartAndOneBadEntryOnlyItself) {
  LoaderGame lg;
  // Begins with a complete default map, so the four movement keys and the broken ff are the only
  // differences, and ff alone may be put back.
  eng::Json saved = vg::keyMapToJson(vg::defaultKeyboard());
  saved["ww"] = "up";
  saved["aa"] = "left";
  saved["ss"] = "down";
  saved["dd"] = "right";
  saved["ff"] = 42;
  lg.g().loadsave.save(eng::Json{{"keyboardConfig", saved}}, vg::kSettingsFile);
  lg.g().start();
  lg.e().runFor(1600);
  EXPECT_EQ(vg::keyFor(lg.g().util.dftKeyboard, "ww"), "up");
  EXPECT_EQ(vg::keyFor(lg.g().util.dftKeyboard, "dd"), "right");
  EXPECT_EQ(vg::keyFor(lg.g().util.dftKeyboard, "ff"), "f");
  EXPECT_TRUE(lg.g().console.saw("unusable entries ff"));
  auto file = lg.g().loadsave.load(vg::kSettingsFile);
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["keyboardConfig"]["ww"], "up");
  EXPECT_EQ((*file)["keyboardConfig"]["ff"], "f");
}

TEST(MainLoader, DesktopCursorAndSystemListener) {
  LoaderGame lg;
  lg.g().start();
  // Stops after the mouse step but before the finishing step, which needs the further 300 ms
  // below.
  lg.e().runFor(1250);
  auto& platform = dynamic_cast<eng::NullPlatform&>(lg.e().platform());
  auto cursor = lg.g().util.mouse;
  ASSERT_TRUE(cursor);
  // The system cursor is already hidden, and the game's own stays invisible until the mouse first
  // moves.
  EXPECT_FALSE(cursor->isVisible);
  EXPECT_FALSE(platform.cursorVisible);
  EXPECT_EQ(cursor->anchorX, 0);
  eng::MouseEvent m;
  m.x = 100;
  m.y = 50;
  lg.e().events.dispatch(m);
  m.x = 500;
  m.y = 60;
  lg.e().events.dispatch(m);
  EXPECT_TRUE(cursor->isVisible);
  // The second event had x = 500, beyond the 400 wide screen, so x keeps 100 from the first event
  // while y follows to 60.
  EXPECT_EQ(cursor->x, 100);
  EXPECT_EQ(cursor->y, 60);

  lg.e().runFor(300);  // the finishing step installs the system listener
  lg.e().events.dispatch(eng::SystemEvent{"applicationSuspend"});
  EXPECT_FALSE(lg.e().quitting());
  // Suspending ends the game only with this flag set; the same event just before left it running.
  lg.g().util.lowMemoryWarningOccoured = true;
  lg.e().events.dispatch(eng::SystemEvent{"applicationSuspend"});
  EXPECT_TRUE(lg.e().quitting());

  // Phones have no cursor.
  LoaderGame phone("ios");
  phone.g().start();
  phone.e().runFor(1250);
  EXPECT_FALSE(phone.g().util.mouse);
}

TEST(MainLoader, LeavingTheDesktopGameRemembersFullScreenForTheNextLaunch) {
  for (const char* platform : {"linux", "win32", "android", "ios"}) {
    const bool desktop = std::string(platform) == "linux" || std::string(platform) == "win32";
    LoaderGame lg(platform);
    // Stores the opposite of what a desktop exit writes, so a platform that writes nothing still
    // reads back windowed.
    ASSERT_TRUE(eng::rememberWindowMode(lg.e().documents, eng::WindowMode::windowed));
    lg.g().start();
    lg.e().runFor(1600);
    lg.e().events.dispatch(eng::SystemEvent{"applicationExit"});
    EXPECT_EQ(eng::rememberedWindowMode(lg.e().documents),
              desktop ? eng::WindowMode::fullscreen : eng::WindowMode::windowed)
        << platform;
  }
}

// window.json is the player's file: one that is no window record is kept aside, never written
// over, and a link is never written through to something that is no window record.
TEST(MainLoader, ADamagedWindowRecordIsKeptAsideNotOverwritten) {
  vgtest::TempDir outside;
  const fs::path passwd = outside.path / "passwd";
  vgtest::writeRaw(passwd, "root:x:0:0:root:/root:/bin/bash\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Makes a writer for a fixed text. The text is captured by value because the writer runs later,
  // in the loop.
  auto text = [](std::string t) { return [t](const fs::path& p) { vgtest::writeRaw(p, t); }; };
  const Case cases[] = {
      {"garbage", text("\x01garbage")},
      {"truncated", text(R"({"lastWindowMode":"wind)")},
      {"too deep", text(std::string(100000, '[') + std::string(100000, ']'))},
      {"wrong type", text(R"(["windowed"])")},
      {"oversized",
       [](const fs::path& p) {
         // An empty file stretched to one byte over the read limit, without writing all that
         // content.
         std::ofstream(p).close();
         fs::resize_file(p, eng::kMaxReadBytes + 1);
       }},
      {"link to another file", [&](const fs::path& p) { fs::create_symlink(passwd, p); }},
      // A pipe of the test's own: a run that wrote through the link would never reach a device.
      {"link to a fifo",
       [&](const fs::path& p) {
         const fs::path pipe = outside.path / "pipe";
         // A failed ASSERT in here leaves only the lambda, not the test.
         ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
         fs::create_symlink(pipe, p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderGame lg;
    const fs::path file = lg.data.path / eng::kWindowPrefsFile;
    // The bad record has to be there before start, since the loader examines it on the way up.
    c.make(file);
    lg.g().start();
    lg.e().runFor(1600);
    EXPECT_TRUE(lg.g().console.saw("damaged save window.json kept aside as window.json.bad"));
    lg.e().events.dispatch(eng::SystemEvent{"applicationExit"});
    // symlink_status looks at the link itself and does not follow it. The link must have been
    // moved aside as a link, and the new record must be a regular file in its place.
    EXPECT_TRUE(fs::exists(fs::symlink_status(lg.data.path / "window.json.bad")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(eng::rememberedWindowMode(lg.e().documents), eng::WindowMode::fullscreen);
    // The link's target must keep its content, whichever case ran.
    EXPECT_EQ(vgtest::readRaw(passwd), "root:x:0:0:root:/root:/bin/bash\n");
  }
}

TEST(MainLoader, AMemoryWarningMarksAnAndroidDeviceAsLowOnMemory) {
  for (const char* platform : {"android", "linux"}) {
    LoaderGame lg(platform);
    auto& p = dynamic_cast<eng::NullPlatform&>(lg.e().platform());
    lg.g().start();
    lg.e().runFor(20);
    // Taken before the warning, so that on linux the test expects no change rather than a fixed
    // value.
    const bool probed = lg.g().util.lowRAM;  // this machine's own memory may already say so
    EXPECT_FALSE(lg.g().console.saw("Memory warning received!"));
    p.sendSystemEvent("memoryWarning");
    lg.e().runFor(20);
    const bool android = std::string(platform) == "android";
    EXPECT_EQ(lg.g().util.lowRAM, android || probed) << platform;
    EXPECT_EQ(lg.g().console.saw("Memory warning received!"), android) << platform;
    // lowRAM and this flag are separate: the warning sets the first, and the second is the one
    // that makes a suspend quit.
    EXPECT_FALSE(lg.g().util.lowMemoryWarningOccoured) << "nothing sets the suspend flag";
  }
}

TEST(MainLoader, MultitouchIsOnWhereTheDeviceHasATouchScreen) {
  for (bool touch : {false, true}) {
    LoaderGame lg("android");
    auto& p = dynamic_cast<eng::NullPlatform&>(lg.e().platform());
    // Set before start, because the loader reads it in its first steps.
    p.hasTouchScreen = touch;
    lg.g().start();
    lg.e().runFor(20);
    EXPECT_EQ(lg.g().util.isMultitouchOn, touch);
    EXPECT_EQ(p.multitouchOn, touch);
  }
}

TEST(MainLoader, DeveloperModeRunsEveryStepAtOnceThenOpensEpisodeOnesSave) {
  vg::GameOptions o;
  o.dev = true;
  LoaderGame lg("linux", o, true);
  std::string opened;
  // Registered before start, so the probe is what opens when the loader asks for the game scene.
  lg.e().scenes.registerScene(vg::kGameSceneName,
                              [&] { return std::make_shared<GameSceneProbe>(lg.g(), &opened); });
  lg.g().start();
  lg.e().runFor(20);  // the loader runs in the first frame
  ASSERT_TRUE(lg.g().mainLoader.started());
  // All the steps but "end" have run within 20 ms; the scene change still waits, which is why the
  // group is alive here and gone after the next second.
  EXPECT_EQ(lg.g().mainLoader.stepsRun.size(), 7u);
  EXPECT_FALSE(lg.g().util.criptaSalvataggi);
  EXPECT_TRUE(lg.e().documents.exists(vg::kSettingsFile));
  EXPECT_EQ(lg.g().soundMng.currentSong(), "menu");
  ASSERT_TRUE(lg.g().mainLoader.grp);
  EXPECT_EQ(lg.g().mainLoader.grp->numChildren(), 1u);  // the developer label
  lg.e().runFor(1000);
  EXPECT_EQ(lg.e().scenes.current(), vg::kGameSceneName);
  // No room was asked for, so nothing follows "room ".
  EXPECT_EQ(opened, "idx 1 room ");
  EXPECT_EQ(lg.g().gameProgress.episodeId(), "ep1");
  EXPECT_FALSE(lg.g().mainLoader.grp);
}

TEST(MainLoader, RoomOptionEndsInTheGameSceneOnThatRoom) {
  vg::GameOptions o;
  o.room = "citta.porto";
  LoaderGame lg("linux", o);
  std::string opened;
  lg.e().scenes.registerScene(vg::kGameSceneName,
                              [&] { return std::make_shared<GameSceneProbe>(lg.g(), &opened); });
  // The room option alone decides the closing scene, even before the loader has started. Without
  // developer mode the steps keep their normal pace, so the run needs 2600 ms.
  EXPECT_EQ(lg.g().mainLoader.endSceneName(), vg::kGameSceneName);
  lg.g().start();
  lg.e().runFor(2600);
  EXPECT_EQ(lg.e().scenes.current(), vg::kGameSceneName);
  EXPECT_EQ(opened, "idx 1 room citta.porto");
  EXPECT_EQ(lg.g().navigator.currentEpisode, "ep1");
}

TEST(MainLoader, DeveloperArchiveModeRepacksDataBinAtEveryStart) {
  struct Case {
    const char* name;
    bool dev;
    bool rebuild;
    const char* flags;
    bool repacked;
    bool audioPacked;
  };
  // The archive is rebuilt only with developer mode and the rebuild switch both on; the two last
  // cases each lack one of them. Sounds go in only when the build flags also embed audio.
  const Case cases[] = {
      {"developer", true, true, "local ZAR_MODE=true\nEPISODE_1\n", true, false},
      {"developer, audio embedded", true, true, "local ZAR_MODE=true\nlocal EMBED_AUDIO=true\nEPISODE_1\n",
       true, true},
      {"developer, rebuilding off", true, false, "local ZAR_MODE=true\nEPISODE_1\n", false, false},
      {"player", false, true, "local ZAR_MODE=true\nEPISODE_1\n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vg::GameOptions o;
    o.dev = c.dev;
    LoaderGame lg("linux", o, true);
    const fs::path res = lg.resCopy->path;
    ASSERT_TRUE(eng::atomicWriteFile(res / "build.settings", c.flags));
    fs::create_directories(res / "lib/sounds");
    ASSERT_TRUE(eng::atomicWriteFile(res / "lib/sounds/probe.mp3", "mp3 bytes"));
    // An archive whose single entry exists nowhere else. If stale.png can still be fetched after
    // start, the old file was kept; if not, it was replaced.
    ASSERT_TRUE(eng::atomicWriteFile(res / "data.bin", eng::storedZip({{"stale.png", "old"}})));
    // Set before start, since the archive is packed during the loader's build-variables step.
    lg.g().mainLoader.switches.rebuildArchive = c.rebuild;
    lg.g().start();
    lg.e().runFor(60);  // past the build-variables step

    ASSERT_TRUE(lg.g().mainLoader.archiveMode);
    EXPECT_TRUE(lg.g().util.zarBundleOn);
    auto reader = lg.g().bundle.BundleReader;
    ASSERT_TRUE(reader && reader->isArchive() && reader->isOpen());
    EXPECT_EQ(reader->fetch("stale.png").has_value(), !c.repacked);
    if (!c.repacked) continue;
    // Read from the archive alone, not the loose files behind it.
    eng::Resources packed;
    ASSERT_TRUE(packed.mountArchive((res / "data.bin").string()));
    // The packed copy must match the loose file byte for byte.
    EXPECT_EQ(packed.read("standins.json"), eng::readWholeFile(res / "standins.json"));
    EXPECT_EQ(packed.read("buildVars.json"), eng::readWholeFile(res / "buildVars.json"));
    // The build flags and the archive itself stay out of the archive, although both lie in the
    // folder being packed.
    EXPECT_FALSE(packed.exists("build.settings"));
    EXPECT_FALSE(packed.exists("data.bin"));
    EXPECT_EQ(packed.exists("lib/sounds/probe.mp3"), c.audioPacked);
    EXPECT_EQ(lg.g().mainLoader.buildVars.isAudioEmbedded, c.audioPacked);  // read back from the archive
    EXPECT_TRUE(lg.g().console.saw("packing the resource folder"));  // the default project folder is absent
  }
}

}  // namespace
