// The game scene's room lifecycle: hook order, the frame pass, the return to the menu, the
// teardown and the room change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/obj_ext.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;

// Registers small rooms under real scene ids, opens them through the game scene, and checks what
// their hooks, frame callbacks and timers did. A room is a fill function that writes a RoomDecl;
// the hooks set there write to a log or to local flags, which the test reads afterwards. Opening
// and removing the game scene take effect within the call, so many checks need no frame in
// between. Where time matters, onFrame() runs one pass by hand, while the engine's frame() and
// runFor() drive the whole game. Game progress outlives each room, so a second opening sees what
// the first one saved.
constexpr const char* kPorto = "1_tarnholm.citta.porto";          // scene index 16
constexpr const char* kViaWanted = "1_tarnholm.citta.viaWanted";  // 17

struct RoomLifecycle : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> log;
  std::vector<std::string> errors;

  void SetUp() override { vgtest::startEp1AtHarbour(t, errors); }

  static vg::CameraSettings camera() { return vgtest::stillCamera(); }

  // A room that records every hook and the state the runtime has built when it runs.
  void registerRecorder(const std::string& sceneId) {
    // The fill runs when the room is opened, before anything is built. Object lookups therefore
    // belong inside the hooks: r.obj("a") finds nothing yet at this point.
    t.game.rooms.add(vg::RoomRegistry::modulePath(sceneId), [this](vg::RoomDecl& d, Room& r) {
      log.push_back("fill");
      d.cameraSettings = camera();
      d.objs = {vg::rows::img("lib/img/a.png").at(10, 10).grp(1).id("a")};
      // The log text captures how far the build has got: the row objects exist here, while the
      // edge exits limitL and limitR are made between this hook and beforeLoadingCharacters.
      d.afterSceneLoad = [this, &r] {
        log.push_back(std::string("afterSceneLoad oi=") + (r.obj("a") ? "a" : "-") +
                      " limits=" + (r.obj("limitR") ? "yes" : "no"));
      };
      d.beforeLoadingCharacters = [this, &r] {
        log.push_back(std::string("beforeLoadingCharacters firstTime=") + (r.firstTime ? "1" : "0") +
                      " limits=" + (r.obj("limitR") ? "yes" : "no"));
      };
      d.onSceneReady = [this, &r] {
        log.push_back(std::string("onSceneReady frontGroup=") + (r.frontGroup ? "yes" : "no"));
      };
      d.onFree = [this] { log.push_back("onFree"); };
    });
  }

  void open(const std::string& sceneId) {
    // The scene takes the room to build from pendingRoom, so it has to be set before gotoScene.
    t.game.baseScene.pendingRoom = sceneId;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
  }
  std::shared_ptr<Room> room() const { return t.game.baseSceneHelper.room(); }
};

TEST_F(RoomLifecycle, HooksRunInTheRoomSetUpOrder) {
  registerRecorder(kPorto);
  open(kPorto);
  ASSERT_TRUE(room());
  EXPECT_EQ(log, (std::vector<std::string>{"fill", "afterSceneLoad oi=a limits=no",
                                           "beforeLoadingCharacters firstTime=1 limits=yes",
                                           "onSceneReady frontGroup=yes"}));
  // A first visit leaves the room's status "st" at 1. It is stored under the scene index, a # and
  // the name, here 16#st.
  EXPECT_EQ(t.game.baseSceneHelper.getSceneVar("st"), 1);
  EXPECT_EQ(t.game.gameProgress.progress["sceneVars"]["16#st"], 1);
  // The exits lead to the neighbours and start closed.
  auto* r = vg::objExt(room()->obj("limitR"));
  ASSERT_TRUE(r && r->onView);
  // Exits lead to the neighbouring indexes: 16 + 1 = 17 on the right, 16 - 1 = 15 on the left.
  EXPECT_EQ(r->onView->changeSceneToIdx, 17);
  EXPECT_TRUE(r->onView->done);
  EXPECT_EQ(vg::objExt(room()->obj("limitL"))->onView->changeSceneToIdx, 15);

  t.engine.scenes.removeScene(vg::kGameSceneName);
  EXPECT_EQ(log.back(), "onFree");
  EXPECT_FALSE(t.game.baseSceneHelper.room());
  EXPECT_TRUE(errors.empty());
  // The second visit is not a first time.
  open(kPorto);
  EXPECT_FALSE(room()->firstTime);
}

TEST_F(RoomLifecycle, AFirstDayOutOfTheClocksRangeUnlocksNothing) {
  // The day count once overflowed on these; each is refused before it becomes a number of seconds.
  registerRecorder(kPorto);
  // The values are parsed from text, as if read from a settings file. They cover both ends of the
  // 64-bit range and numbers beyond it: 1e19 is more than 9223372036854775807, about 9.2e18.
  for (const char* first : {"-9223372036854775808", "1e300", "-1e300", "1e19", "9223372036854775807"}) {
    SCOPED_TRACE(first);
    t.game.gameProgress.settings["firstDay"] = *eng::parseJson(first);
    open(kPorto);
    ASSERT_TRUE(room());
    EXPECT_TRUE(t.game.achievements.unlockedList.empty());
    EXPECT_TRUE(t.game.console.saw("is out of range: no day count"));
    t.engine.scenes.removeScene(vg::kGameSceneName);
  }
  // The counterpart: a first day 86400 seconds ago is in range and does unlock an achievement, so
  // the empty lists above come from the refusal and not from a check that failed to run.
  t.game.gameProgress.settings["firstDay"] = t.engine.wall.now() - 86400;
  open(kPorto);
  EXPECT_EQ(t.game.achievements.unlockedList, std::vector<int>{401});
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomLifecycle, FramePassAppendsPausesAndEndsWithTheRoom) {
  registerRecorder(kPorto);
  open(kPorto);
  // Holding the room here keeps it and its callback list alive when the last pass below tears the
  // scene down from inside a callback.
  auto r = room();
  std::vector<std::string> calls;
  r->onFrameT.push_back([&] {
    calls.push_back("first");
    r->onFrameT.push_back([&] { calls.push_back("appended"); });
  });
  t.game.baseSceneHelper.onFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));  // the new entry waits for the next pass
  calls.clear();
  r->onFrameT.clear();
  // A pause set by one entry takes effect at once: the entries after it are dropped from the same
  // pass, not just from the next one.
  r->onFrameT.push_back([&] {
    calls.push_back("pauser");
    t.game.util.isPaused = true;
  });
  r->onFrameT.push_back([&] { calls.push_back("skipped"); });
  int keys = 0;
  t.game.baseSceneHelper.onPressingKey = [&](const vg::HeldKeys&) { ++keys; };
  t.game.baseSceneHelper.onFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"pauser"}));
  EXPECT_EQ(keys, 1);  // the key handler runs also while paused
  t.game.util.isPaused = false;
  calls.clear();
  r->onFrameT.clear();
  r->onFrameT.push_back([&] {
    calls.push_back("leaver");
    t.engine.scenes.removeScene(vg::kGameSceneName);
  });
  r->onFrameT.push_back([&] { calls.push_back("after teardown"); });
  // The menu request is made before the pass so that it is pending when the leaver removes the
  // scene. The teardown then ends the pass: no later entry, no key handler, and no request left
  // for the next room.
  t.game.baseSceneHelper.goToMenu();
  keys = 0;
  t.game.baseSceneHelper.onFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"leaver"}));
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(t.game.baseSceneHelper.menuRequested());
}

// Stands in for the menu and counts how often the scene manager creates it.
struct MenuProbe : eng::Scene {
  int* count;
  explicit MenuProbe(int* c) : count(c) {}
  void create() override { ++*count; }
};

TEST_F(RoomLifecycle, TwoReturnsToTheMenuInOneFrameMakeOne) {
  int menus = 0;
  t.engine.scenes.registerScene(vg::kMenuSceneName, [&] { return std::make_shared<MenuProbe>(&menus); });
  registerRecorder(kPorto);
  open(kPorto);
  room()->goToMenu();
  room()->goToMenu();
  EXPECT_EQ(t.engine.scenes.current(), vg::kGameSceneName);  // deferred to the frame pass
  // One frame carries out the request; the second gives a leftover duplicate the chance to create
  // another menu, which would raise the count to 2.
  t.engine.frame();
  t.engine.frame();
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(t.engine.scenes.current(), vg::kMenuSceneName);
  EXPECT_EQ(t.game.util.menu, "menu.menu");
  EXPECT_FALSE(t.game.baseSceneHelper.room());
}

TEST_F(RoomLifecycle, TeardownLeavesNothingOfTheDeadRoomBehind) {
  registerRecorder(kPorto);
  open(kPorto);
  // Both the room and its object are held, so their state can still be read once the scene has let
  // go of them.
  auto r = room();
  auto obj = r->obj("a");
  bool roomKeyHandlerRan = false, lateTimerFired = false;
  // Work set going at the start of the teardown (the room's onFree, and the settings panel's close
  // hook at the same point): a key handler, a timer and a tween of an object of the room.
  r->decl.onFree = [&] {
    t.game.util.onKeyForCurrentMenu = [&](const eng::KeyEvent&) { roomKeyHandlerRan = true; };
    t.game.util.makeTimer(5, [&] { lateTimerFired = true; });
    eng::TweenParams p;
    p.set("x", 100);
    t.engine.transitions.to(obj, p);
    t.game.util.isPaused = false;
  };
  r->onFrameT.push_back([] {});
  t.engine.scenes.removeScene(vg::kGameSceneName);
  EXPECT_FALSE(t.game.util.onKeyForCurrentMenu);
  // Checked before any frame runs. The timer and the tween were started during the teardown
  // itself, so the clean-up has to come after onFree; sweeping earlier would leave both alive.
  EXPECT_EQ(t.engine.timers.live(), 0u);
  EXPECT_EQ(t.engine.transitions.live(), 0u);
  EXPECT_TRUE(obj->isRemoved());
  t.engine.runFor(100);
  EXPECT_FALSE(lateTimerFired);
  EXPECT_FALSE(roomKeyHandlerRan);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomLifecycle, TimersAndTransitionsOfOneRoomNeverFireInTheNext) {
  registerRecorder(kPorto);
  registerRecorder(kViaWanted);
  open(kPorto);
  int fired = 0;
  t.game.util.makeTimer(50, [&] { ++fired; });
  t.engine.timers.after(50, [&] { ++fired; });  // an untagged engine timer too
  // A third kind of pending work: a tween whose completion would count at 100 ms, after the two
  // timers at 50 ms.
  eng::TweenParams p;
  p.time = 100;
  p.onComplete = [&] { ++fired; };
  p.set("x", 5);
  t.engine.transitions.to(room()->obj("a"), p);
  ASSERT_TRUE(t.game.roomChange.goToNextScene(17));
  // 300 ms outlasts both delays and the change of room, so anything that survived would have fired
  // by now.
  t.engine.runFor(300);
  ASSERT_TRUE(room());
  EXPECT_EQ(t.game.util.currentSceneName, kViaWanted);
  EXPECT_EQ(fired, 0);
}

TEST_F(RoomLifecycle, TwoExitsInOneFrameMakeOneChangeOneSaveOneCapture) {
  registerRecorder(kPorto);
  registerRecorder(kViaWanted);
  open(kPorto);
  auto r = room();
  // The right exit already leads to 17 but starts closed; after this call, performing it changes
  // the room.
  t.game.baseSceneHelper.setChangeSceneToIdx(r->obj("limitR"), 17);
  r->onFrameT.push_back([r] {
    vg::objExt(r->obj("limitR"))->performOnView();  // the room's own exit
  });
  r->onFrameT.push_back([&] { t.game.roomChange.goToNextScene(15); });  // never runs: the room is gone
  int changes = 0;
  t.game.baseSceneHelper.onFrame();
  // goToNextScene returns whether it accepted the change, so a refusal adds 0.
  changes += t.game.roomChange.goToNextScene(15);  // later in the same frame: no room to change
  EXPECT_EQ(changes, 0);
  auto& gp = t.game.gameProgress;
  // The indexes move and the save is written as part of the request, before the next room exists:
  // 17 becomes current and 16 previous.
  EXPECT_EQ(gp.currentSceneIdx(), 17);
  EXPECT_EQ(gp.prevSceneIdx(), 16);
  auto saved = gp.readSaveData();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["currentSceneIdx"], 17);
  // A copy of the pointer, so the picture can still be examined after util has dropped it. It must
  // be the stage's last child to cover everything else while the rooms are swapped.
  auto captured = t.game.util.captured;
  ASSERT_TRUE(captured);
  EXPECT_EQ(t.engine.display.stage().indexOf(captured.get()),
            std::ptrdiff_t(t.engine.display.stage().numChildren()) - 1);
  // 10 ms later the next room is up; its first unpaused frame takes the picture away.
  t.engine.runFor(30);
  EXPECT_EQ(t.game.util.currentSceneName, kViaWanted);
  EXPECT_FALSE(t.game.util.captured);
  EXPECT_TRUE(captured->isRemoved());
}

TEST_F(RoomLifecycle, ChangeToAnIndexWithoutARoomIsRefused) {
  registerRecorder(kPorto);
  open(kPorto);
  auto& gp = t.game.gameProgress;
  ASSERT_FALSE(gp.readSaveData());
  // A refusal has to come before the first side effect. If the index, the save or the capture went
  // first, the player would be left in a half-changed game.
  for (int idx : {47, 0, 500}) {
    EXPECT_FALSE(t.game.roomChange.goToNextScene(idx)) << idx;
    EXPECT_EQ(gp.currentSceneIdx(), 16);
    EXPECT_FALSE(gp.readSaveData());  // nothing saved
    EXPECT_EQ(t.game.baseSceneHelper.room(), room());
    EXPECT_TRUE(t.engine.scenes.get(vg::kGameSceneName));  // nothing torn down
    EXPECT_FALSE(t.game.util.captured);
  }
  // The refusal does not use up the room's one change.
  registerRecorder(kViaWanted);
  // Scene 17 gets its room only now, and the same open room can still change to it after three
  // refusals.
  EXPECT_TRUE(t.game.roomChange.goToNextScene(17));
}

TEST_F(RoomLifecycle, TheEntranceFollowsTheRoomsChoice) {
  using vg::Entrance;
  struct Case {
    const char* what;
    Entrance entrance;
    bool hook;
    bool walks;        // the walk-in starts
    bool inputAtOnce;  // room input before any frame
  };
  const Case cases[] = {
      {"auto with the hook walks in", Entrance::Auto, true, true, false},
      {"auto without the hook stays", Entrance::Auto, false, false, true},
      {"walk-in without the hook", Entrance::WalkIn, false, true, false},
      {"none despite the hook", Entrance::None, true, false, true},
  };
  for (const auto& c : cases) {
    bool completed = false;
    // Adding under the same path replaces the earlier fill, so each case opens its own version of
    // the room.
    t.game.rooms.add(vg::RoomRegistry::modulePath(kPorto), [&](vg::RoomDecl& d, Room&) {
      d.cameraSettings = camera();
      d.squad = std::vector<std::string>{vg::kRedoz};
      d.entrance = c.entrance;
      if (c.hook) d.onAfterCharacterEntrance = [&] { completed = true; };
    });
    open(kPorto);
    auto ch = room()->currentCharacter;
    ASSERT_TRUE(ch) << c.what;
    // The walk-in is a follow target given to the character, so having one right after opening
    // means that the walk has started.
    EXPECT_EQ(t.game.behaviours.hasFollowTarget(ch.get()), c.walks) << c.what;
    EXPECT_EQ(t.game.baseScene.current()->roomInput, c.inputAtOnce) << c.what;
    t.engine.runFor(4000);
    EXPECT_TRUE(t.game.baseScene.current()->roomInput) << c.what;
    // The hook runs at the end of a walk, not as a substitute for one: with Entrance::None it is
    // set but stays silent (true && false).
    EXPECT_EQ(completed, c.hook && c.walks) << c.what;
    // The hooks refer to this iteration's completed and c, so the room is closed before those go
    // out of scope.
    t.engine.scenes.removeScene(vg::kGameSceneName);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoomLifecycle, AnOwnEntranceRunsAfterTheOpeningWithInputAtOnce) {
  // Keeps the room's completion callback, letting the test decide when the entrance ends.
  vg::Hook finish;
  t.game.rooms.add(vg::RoomRegistry::modulePath(kPorto), [&](vg::RoomDecl& d, Room&) {
    d.cameraSettings = camera();
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.onSceneReady = [&] { log.push_back("onSceneReady"); };
    d.entrance = vg::Entrance::Own;
    d.ownEntrance = [&](vg::Hook done) {
      log.push_back("ownEntrance");
      finish = done;
    };
    d.onAfterCharacterEntrance = [&] { log.push_back("after"); };
  });
  open(kPorto);
  EXPECT_EQ(log, (std::vector<std::string>{"onSceneReady", "ownEntrance"}));
  EXPECT_TRUE(t.game.baseScene.current()->roomInput);  // its callback may never come
  ASSERT_TRUE(finish);
  // Completing the entrance runs onAfterCharacterEntrance within the call, with no frame needed.
  finish();
  EXPECT_EQ(log.back(), "after");
}

TEST_F(RoomLifecycle, DefaultEntranceWalksInFromTheExitBack) {
  bool completed = false;
  t.game.rooms.add(vg::RoomRegistry::modulePath(kPorto), [&](vg::RoomDecl& d, Room&) {
    d.cameraSettings = camera();
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.onAfterCharacterEntrance = [&] { completed = true; };
  });
  // Must be set before opening, as the previous index picks the side to enter from: 17 is the
  // right neighbour of 16.
  t.game.gameProgress.progress["prevSceneIdx"] = 17;  // coming back from the right
  open(kPorto);
  const float cx = t.engine.display.metrics.centerX();
  auto ch = room()->currentCharacter;
  ASSERT_TRUE(ch);
  EXPECT_FLOAT_EQ(ch->x, cx + 400 + 50);  // starts beyond the layer's right end
  const auto* walk = t.game.behaviours.findFollower(ch.get());
  ASSERT_TRUE(walk && walk->moveToShift);
  // The walk ends 60 inside the layer's end, so from 50 outside it the character covers 110 units
  // to the left.
  EXPECT_FLOAT_EQ(static_cast<float>(*walk->moveToShift), cx + 400 - 60);
  EXPECT_FALSE(t.game.baseScene.current()->roomInput);
  t.engine.runFor(4000);
  // A follower stops once it is within the margin of its target, so the final position is compared
  // with that tolerance.
  EXPECT_NEAR(ch->x, cx + 400 - 60, vg::Behaviours::kDefaultMargin);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(t.game.baseScene.current()->roomInput);
}

TEST_F(RoomLifecycle, APlacementListAssignedInBeforeLoadingCharactersIsNotBuilt) {
  t.game.rooms.add(vg::RoomRegistry::modulePath(kPorto), [&](vg::RoomDecl& d, Room&) {
    d.cameraSettings = camera();
    vg::CharacterPlacement oste;
    oste.id = "Oste";
    oste.fileName = "chrOste.png";
    oste.isNPC = true;
    d.charactersDef = std::vector<vg::CharacterPlacement>{oste};
    // The hook changes the declaration after the fill has returned. By then the placement list has
    // been taken, but the squad has not been read yet, so only the squad assignment has an effect.
    d.beforeLoadingCharacters = [&d] {
      vg::CharacterPlacement guard;
      guard.id = "Guardia";
      guard.fileName = "chrGuardia.png";
      guard.isNPC = true;
      d.charactersDef = std::vector<vg::CharacterPlacement>{guard};
      d.squad = std::vector<std::string>{vg::kRedoz};  // the squad still counts
    };
  });
  open(kPorto);
  const auto& chars = room()->characters;
  EXPECT_TRUE(chars.count("Oste"));
  EXPECT_FALSE(chars.count("Guardia"));
  EXPECT_TRUE(chars.count(vg::kRedoz));
  EXPECT_FALSE(room()->decl.charactersDef);
}

}  // namespace
