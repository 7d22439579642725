// Room services: the tutorial hold on the on-screen buttons, looping sounds across rooms, the
// buttons' actions, the mirror as episode 1's special item and the walk up to a hotspot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/personaggi.hpp"
#include "game/runtime/props/mirror.hpp"
#include "support/adventure_game.hpp"

namespace {

using vg::Room;

// joy().button(n) counts from 1 while presses is indexed from 0, so a press of button 4 is counted
// in presses[3].
struct RoomServicesTest : ::testing::Test, vgtest::AdventureGame {
  vg::RoomServices& rs() { return t.game.roomServices; }
  vg::Joystick& joy() { return t.game.joystick; }
  std::vector<int> presses = std::vector<int>(5, 0);
  // Puts a counter in place of each button's action. Call it after open() and before showTutorial,
  // so that the tutorial wraps the counters and a held press shows as a missing count. presses has
  // five slots, which sets the most buttons it can serve.
  void countPresses() {
    for (std::size_t i = 0; i < joy().buttons.size(); ++i)
      joy().buttons[i]->cbAction = [this, i] { ++presses[i]; };
  }
  // Runs a copy of the action, because pressing a tutorial's own button puts other actions back on
  // the buttons, and that must not destroy the function being run. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void fire(int button) {
    auto fn = joy().button(button)->cbAction;
    ASSERT_TRUE(fn);
    fn();
  }
  vg::SoundEffect& fx(const std::string& name) { return *t.game.soundMng.effect(name); }
  // Changes room within the same game, so the sound effects and their channels carry over from the
  // room being left.
  void leaveTo(const std::string& name) {
    t.engine.scenes.removeScene(vg::kGameSceneName);
    open(name);
  }
};

TEST_F(RoomServicesTest, ATutorialWithAFalseConditionTouchesNothing) {
  open();
  int built = 0;
  // The seam replaces the overlay's construction, so a count of 0 proves that the false condition
  // was tested before anything was built.
  rs().seams.showOverlay = [&built](const std::string&, eng::Group&) {
    ++built;
    return eng::ObjPtr();
  };
  countPresses();
  room()->showTutorial("inventory", false, 4);
  EXPECT_EQ(built, 0);
  // One press each gives five ones: no button was wrapped or held.
  for (int b = 1; b <= 5; ++b) fire(b);
  EXPECT_EQ(presses, std::vector<int>(5, 1));
}

TEST_F(RoomServicesTest, ATutorialHoldsTheButtonsUntilItsOwnIsPressed) {
  open();
  std::vector<std::string> built;
  rs().seams.showOverlay = [&](const std::string& name, eng::Group& layer) -> eng::ObjPtr {
    built.push_back(name);
    return t.engine.display.newGroup(&layer);
  };
  countPresses();
  room()->showTutorial("inventory", true, 4);
  EXPECT_EQ(built, std::vector<std::string>{"inventory"});
  EXPECT_TRUE(joy().button(4)->isBlinking);
  // Presses of the other four are swallowed, not queued: they are still missing from the counts
  // after button 4 lets go.
  for (int b : {1, 2, 3, 5}) fire(b);
  EXPECT_EQ(presses, std::vector<int>(5, 0));
  // The tutorial's own button does two things in one press: it releases all five and runs its
  // original action, hence the 1 in the fourth place.
  fire(4);
  EXPECT_EQ(presses, (std::vector<int>{0, 0, 0, 1, 0}));
  EXPECT_FALSE(joy().button(4)->isBlinking);
  EXPECT_FALSE(rs().holdsButtons());
  // Each button now adds one to {0,0,0,1,0}, giving {1,1,1,2,1}.
  for (int b = 1; b <= 5; ++b) fire(b);
  EXPECT_EQ(presses, (std::vector<int>{1, 1, 1, 2, 1}));
}

TEST_F(RoomServicesTest, ASecondTutorialWhileOneHoldsTheButtonsStillGivesThemBack) {
  open();
  countPresses();
  room()->showTutorial("interact", true, 1);
  // The second tutorial takes over from the first: button 1 stops blinking and becomes one of the
  // held ones.
  room()->showTutorial("inventory", true, 4);
  EXPECT_FALSE(joy().button(1)->isBlinking);
  fire(1);
  EXPECT_EQ(presses[0], 0);  // held by the second tutorial
  fire(4);                   // would recurse for ever had it parked the first wrapper
  EXPECT_EQ(presses, (std::vector<int>{0, 0, 0, 1, 0}));
  // Shows that the counters came back, and not the first tutorial's wrappers, which would still
  // swallow some of these presses.
  for (int b = 1; b <= 5; ++b) fire(b);
  EXPECT_EQ(presses, (std::vector<int>{1, 1, 1, 2, 1}));
}

TEST_F(RoomServicesTest, ALoopClaimedByTheNextRoomPlaysOnAndAnUnclaimedOneFadesOut) {
  open();
  ASSERT_TRUE(fx(vgtest::kAdventureLoopKept).isPlaying());
  // The channel number identifies the playback: the same number after the room change means the
  // loop was never stopped and started again.
  const int channel = fx(vgtest::kAdventureLoopKept).handler;
  leaveTo(vgtest::kAdventureRoomB);
  auto& audio = t.engine.audio();
  EXPECT_EQ(fx(vgtest::kAdventureLoopKept).handler, channel);  // no restart
  EXPECT_NEAR(audio.volume(channel), 0.6f, 1e-4f);
  ASSERT_TRUE(fx(vgtest::kAdventureLoopDropped).isPlaying());
  // The unclaimed loop is sampled twice: part way through its fade, where it still has a channel
  // but is quieter, and after 2100 ms in all, when it must have stopped.
  runMs(1000);
  EXPECT_LT(audio.volume(fx(vgtest::kAdventureLoopDropped).handler), 0.4f);
  runMs(1100);
  EXPECT_FALSE(fx(vgtest::kAdventureLoopDropped).isPlaying());
  EXPECT_TRUE(fx(vgtest::kAdventureLoopKept).isPlaying());
}

TEST_F(RoomServicesTest, ALoopClaimedAgainWhileItFadesIsNotFreed) {
  open();
  room()->interrompiSuono(vgtest::kAdventureLoopKept);
  runMs(1000);
  room()->looppa(vgtest::kAdventureLoopKept, 0.5f);
  // Runs well past the point where the interrupted fade would have ended and freed the loop, 3000
  // ms after it began. Claiming the loop must cancel both the fade and the free.
  runMs(2000);
  ASSERT_TRUE(fx(vgtest::kAdventureLoopKept).isPlaying());
  EXPECT_NEAR(t.engine.audio().volume(fx(vgtest::kAdventureLoopKept).handler), 0.5f, 1e-4f);
}

// With the audio in the archive the loop cannot tell it plays: claimed again, it starts afresh.
TEST_F(RoomServicesTest, EmbeddedAudioALoopClaimedAgainWhileItFadesIsHeardAtItsVolume) {
  // Must be set before open(), because the room starts its loops as it opens.
  t.game.soundMng.embedAudio = true;
  open();
  auto& loop = fx(vgtest::kAdventureLoopKept);
  auto& mixer = t.game.soundMng.mixer;
  ASSERT_GT(mixer.voiceOf(loop.fileName), 0);
  room()->interrompiSuono(vgtest::kAdventureLoopKept);
  runMs(1000);
  EXPECT_LT(t.engine.audio().volume(mixer.voiceOf(loop.fileName)), 0.5f);
  room()->looppa(vgtest::kAdventureLoopKept, 0.5f);
  runMs(2000);
  // The voice is looked up again because the fresh start may have given the loop another one.
  // Checking the old number could read a voice no longer in use.
  const int voice = mixer.voiceOf(loop.fileName);
  ASSERT_GT(voice, 0);
  EXPECT_TRUE(t.engine.audio().isPlaying(voice));
  EXPECT_NEAR(t.engine.audio().volume(voice), 0.5f, 1e-4f);
}

TEST_F(RoomServicesTest, ButtonsActByKeyAndByTap) {
  open();
  auto& history = t.game.conversationHistory;
  t.game.gameProgress.conversations =
      eng::Json::array({{{"id", "Redoz"}, {"text", "#8000"}, {"col", {1, 1, 1}}}});  // a line said earlier
  press("i");
  EXPECT_TRUE(inv().isShowed);
  // The tap lands on the touch area's stage position, so this goes through hit testing, unlike
  // fire(), which calls the action directly.
  const auto& touch = *joy().button(4)->touch;
  tap(touch.absX(), touch.absY());
  EXPECT_FALSE(inv().isShowed);
  press("i");
  press("h");  // the history closes the inventory
  EXPECT_FALSE(inv().isShowed);
  EXPECT_TRUE(history.isShowed);
  EXPECT_TRUE(t.game.walker.paused);  // the history pauses the walk like the inventory does
  press("i");                         // and the inventory closes the history
  EXPECT_FALSE(history.isShowed);
  EXPECT_TRUE(inv().isShowed);
  press("i");
  EXPECT_FALSE(t.game.walker.paused);
  press("o");
  EXPECT_TRUE(t.game.seams.settings->isShowed());
  EXPECT_TRUE(t.game.util.isPaused);
  t.game.roomPause.close();
  runMs(1000);
  int viewed = 0;
  room()->setViewMethod([&viewed] { ++viewed; });
  press("e");
  EXPECT_EQ(viewed, 1);
}

TEST_F(RoomServicesTest, ButtonsDoNothingWhileRoomInputIsOff) {
  open();
  // Switched off after the room has opened, so the flag has to be read at each press and not just
  // when the buttons are set up.
  t.game.baseScene.current()->roomInput = false;
  press("i");
  EXPECT_FALSE(inv().isShowed);
}

TEST_F(RoomServicesTest, TheActionKeyOnASelfUseItemUsesIt) {
  open();
  press("i");
  runMs(300);
  inv().scrollRight();  // slot 2: the goals item (the room's key handler does this for held keys)
  ASSERT_EQ(inv().getSelectedItem()->key, "obiettivi");
  press("e");
  EXPECT_TRUE(t.game.goals.isShowed);
  EXPECT_FALSE(inv().isShowed);
}

// The mirror room and its neighbours.
struct MirrorRoomTest : RoomServicesTest {
  // Optional changes to the room. Set it before openAt: it runs after the defaults, so it can
  // override them, as when it resets the squad.
  std::function<void(vg::RoomDecl&)> fill;
  // Registers a minimal room under an episode 1 name and opens it. Rooms opened without fill
  // differ in nothing but their name, so whether the mirror is there depends on the name alone.
  void openAt(const std::string& name) {
    const std::string full = std::string("1_tarnholm.") + name;
    t.game.rooms.add(vg::RoomRegistry::modulePath(full), [this](vg::RoomDecl& d, Room&) {
      d.cameraSettings = vgtest::adventureCamera();
      d.squad = std::vector<std::string>{vg::kRedoz};
      d.squadY = 180;
      if (fill) fill(d);
    });
    open(full);
  }
};

TEST_F(MirrorRoomTest, BeforeTheMirrorRoomItsButtonIsHidden) {
  openAt("citta.locandaAngolo");
  EXPECT_EQ(room()->specialItem, nullptr);
  EXPECT_FALSE(joy().button(2)->group->isVisible);
}

TEST_F(MirrorRoomTest, FromTheMirrorRoomOnTheMirrorFollowsThePlayerOnATopLayer) {
  using namespace vg::rows;
  // The room draws on layers its speed list does not reach.
  fill = [](vg::RoomDecl& d) {
    // Speeds are given for two layers only, while the objects sit on layers 3 and 4. The mirror's
    // layer must clear the layers really in use, so it is 5, and not 3 as the speed list alone
    // would suggest.
    d.cameraSettings->layersSpeed = {1, 1};
    d.objs = {img("lib/img/a.png").grp(4).id("front"), img("lib/img/b.png").grp(3).id("middle")};
  };
  openAt("citta.dopoSpecchio");
  auto mirror = room()->specialItem;
  ASSERT_NE(mirror, nullptr);
  auto* layer = static_cast<vg::LayerGroup*>(mirror->parent());
  EXPECT_EQ(layer->idx, 5);
  EXPECT_EQ(room()->obj("front")->parent()->numChildren(), 1u);  // the mirror is not in a room layer
  EXPECT_FLOAT_EQ(room()->decl.cameraSettings->speedOf(layer->idx), 1);
  const auto& frame = *room()->mainFrame;
  // Children later in the frame are drawn over earlier ones, so the mirror's layer must come after
  // each of the others.
  for (const auto& l : t.game.baseSceneHelper.layers()) {
    if (l.get() == layer) continue;
    EXPECT_LT(frame.indexOf(l.get()), frame.indexOf(layer)) << l->idx;
  }
  room()->currentCharacter->x = 321;
  frames(1);
  EXPECT_FLOAT_EQ(mirror->x, 321);

  // The inventory is opened first to show that the mirror's key also closes it.
  inv().show();
  press("f");
  EXPECT_TRUE(mirror->isVisible);
  EXPECT_TRUE(room()->specialItemUsed);
  EXPECT_FALSE(inv().isShowed);
}

// A scene hides the mirror unless it shows a ghost.
TEST_F(MirrorRoomTest, ACinematicHidesTheMirrorUnlessAGhostShowsInIt) {
  openAt("citta.dopoSpecchio");
  auto mirror = room()->specialItem;
  ASSERT_NE(mirror, nullptr);
  for (const bool ghost : {true, false}) {
    SCOPED_TRACE(ghost ? "ghost shown" : "no ghost");
    // The key is pressed only if the mirror is hidden, since the pass with the ghost leaves it
    // shown and the second pass can start from there.
    if (!mirror->isVisible) press("f");
    frames(30);
    ASSERT_TRUE(mirror->isVisible);
    t.game.behaviours.isFantasmaVisible = ghost;
    room()->startCinematic();
    frames(30);
    EXPECT_EQ(mirror->isVisible, ghost);
    room()->endCinematicAndResume();
    frames(60);
  }
}

TEST_F(MirrorRoomTest, SpostatiWithoutAHotspotWalksThirtyToTheLeftThenCallsBack) {
  openAt("citta.dopoSpecchio");
  // With no hotspot to step away from, the walk falls back to 30 px to the left.
  room()->viewingItem = nullptr;
  const float x0 = room()->currentCharacter->x;
  int called = 0;
  room()->spostati([&called] { ++called; });
  runMs(500);
  EXPECT_EQ(called, 0);  // it turns, walks, then waits 502 ms
  runMs(2500);
  // The tolerance of 10 px allows for a walk that advances by whole frames and need not stop
  // exactly on the target.
  EXPECT_NEAR(room()->currentCharacter->x, x0 - 30, 10);
  EXPECT_EQ(called, 1);
}

TEST_F(MirrorRoomTest, SpostatiInARoomWithoutACharacterOnlyRunsItsCallback) {
  fill = [](vg::RoomDecl& d) { d.squad.reset(); };
  openAt("citta.dopoSpecchio");
  int called = 0;
  // The call without a callback must be harmless too. Only the second call can raise the count, so
  // 1 means its callback ran once.
  room()->spostati();
  room()->spostati([&called] { ++called; }, 10.0f);
  runMs(1000);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(room()->isInCinematic());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
