// The entry (`main`) and the loader (`mainLoader`): from launch to the first screen. The loader
// installs the error handler, loads the base modules, then runs the start-up steps on tagged
// timers (all at once in developer mode) and opens the menu scene, or the game scene.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/display.hpp"
#include "engine/input/events.hpp"
#include "game/foundation/config.hpp"
#include "game/foundation/key_map.hpp"
#include "game/foundation/scene_names.hpp"

namespace vg {

class Game;
using eng::Json;

inline constexpr const char* kBuildVarsFile = "buildVars.json";
inline constexpr const char* kBuildSettingsFile = "build.settings";
inline constexpr const char* kBuildingNowFile = "buildingNow.txt";
inline constexpr const char* kMouseImage = "lib/img/oggetti/mouse.png";

// The steps of the start-up, at their offsets from the call of load (ms).
struct StartStep {
  const char* name;
  double at;
};
inline constexpr StartStep kStartSteps[] = {
    {"buildVars", 50}, {"settings", 100}, {"defaults", 150}, {"inputMaps", 200},
    {"sound", 300},    {"mouse", 1200},   {"finish", 1500},
};
// The end step follows the finishing step after the effects are loaded.
inline constexpr double kEndStepDelay = 1000;
// The entry starts the loader this long after the first screen-ready call.
inline constexpr double kLoaderDelay = 10;

// Moves the cursor to the event's position axis by axis: a coordinate on or beyond an edge of the
// visible area keeps its last value.
void moveCursor(eng::DisplayObject& cursor, const eng::MouseEvent& e, const eng::ScreenMetrics& m);

class MainLoader {
 public:
  explicit MainLoader(Game& game);
  ~MainLoader();
  MainLoader(const MainLoader&) = delete;
  MainLoader& operator=(const MainLoader&) = delete;

  // Fixed in the loader, on in this build.
  struct Switches {
    bool devTools = true;        // developer mode is the --dev switch
    bool stepsAtOnce = true;     // developer mode runs the steps at once
    bool gameSceneFirst = true;  // developer mode ends in the game scene
    bool rebuildArchive = true;  // developer mode with archive mode rebuilds data.bin
    bool catchErrors = true;     // the error handler acts
  } switches;

  // The start-up; only the first call acts.
  void load();
  bool started() const { return started_; }
  double loadedAt() const { return loadedAt_; }  // engine time of the call that started it
  bool ended() const { return ended_; }
  bool devMode() const;

  // The steps, in their order.
  void buildVarsStep();
  void settingsStep();
  void defaultsStep();
  void inputMapsStep();
  void soundStep();
  void mouseStep();
  void finishStep();
  void endStep();
  // The scene the end step opens: the game scene in developer mode or with a room to open
  // (GameOptions::room, which the game scene reads), otherwise the menu scene.
  std::string endSceneName() const;

  // The global listeners (installed by the finishing step; the mouse one by the mouse step).
  void onKey(const eng::KeyEvent& e);
  void onSystem(const eng::SystemEvent& e);
  void onMouse(const eng::MouseEvent& e);
  // Android, from the memory probe on: a memory warning marks the device as low on memory.
  void onMemoryWarning(const eng::SystemEvent& e);

  std::shared_ptr<eng::Group> grp;  // holds the developer label until the start-up ends
  BuildFlags buildFlags;            // developer mode: what build.settings says
  BuildVars buildVars;
  bool archiveMode = false;
  // Names of the steps run so far, in order (kStartSteps names, then "end").
  std::vector<std::string> stepsRun;

 private:
  void scheduleSteps();
  void runStep(void (MainLoader::*step)(), const char* name);
  void showDeveloperLabel();
  // window.json is the player's file like the saves: whatever holds its place and is no window
  // record is kept aside. False when it stays in place and must not be written over.
  bool keepWindowRecordIfDamaged();

  Game& game_;
  bool started_ = false;
  bool ended_ = false;
  double loadedAt_ = -1;
  Json buildVarsObject_;  // developer mode: the existing file's object, rewritten with our fields
  eng::ListenerId keyId_ = 0, systemId_ = 0, mouseId_ = 0, memoryId_ = 0;
};

// The entry: keeps the screen awake and starts the loader once the screen is ready.
class Entry {
 public:
  explicit Entry(Game& game);
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  // Idle timer off, the screen callback registered; the screen is ready at once in our engine.
  void run();
  // The screen-metrics callback: runs at start and on every resize; only its first call acts.
  void onScreenReady();
  bool loaderScheduled() const { return scheduled_; }

 private:
  Game& game_;
  bool scheduled_ = false;
  eng::ListenerId resizeId_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // owner of the entry's timer
};

}  // namespace vg
