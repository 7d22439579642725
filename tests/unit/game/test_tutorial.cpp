/*
 * Checks the overlays that the game's tutorial object puts into the scene helper's tutorial group:
 * the text for the input in use, the picture on a phone, the delayed fade and the moving hand.
 * Each test opens a room of its own, sets the platform or controller flags on the game's util and
 * shows an overlay after that, because the text follows the flags in force at that call. Time
 * passes through runFor, so the fade and the hand are read at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/smart_sprite.hpp"
#include "support/panel_room.hpp"

namespace {

struct TutorialRoom : vgtest::WalkRoom {
  vg::Tutorial& tut = t.game.tutorial;
  TutorialRoom() { vgtest::loadEnglish(t.game); }
  std::shared_ptr<eng::Group> show(const std::string& name) {
    return tut.show(name, *t.game.baseSceneHelper.tutorialGroup());
  }
  // Looks at direct children only and returns null when no name matches, so line() needs an
  // overlay that has a "line" child.
  static eng::ObjPtr child(const eng::Group& g, const std::string& name) {
    for (const auto& c : g.children())
      if (c->name == name) return c;
    return nullptr;
  }
  static std::string line(const eng::Group& g) { return child(g, "line")->as<eng::Text>()->text(); }
};

TEST(Tutorial, TheLineNamesTheInputInUse) {
  TutorialRoom r;
  auto& util = r.t.game.util;
  ASSERT_TRUE(util.isWindows);
  EXPECT_EQ(TutorialRoom::line(*r.show("move")), "Move: W/A/S/D");
  EXPECT_EQ(TutorialRoom::line(*r.show("run")), "Move: W/A/S/D\nRun: LEFTSHIFT");
  EXPECT_EQ(TutorialRoom::line(*r.show("convarsazione")), "Conversation: SPACE to go on");
  // The binding is read again at each show, so the change appears in the next overlay, in upper
  // case.
  util.dftKeyboard["ww"] = "up";
  EXPECT_EQ(TutorialRoom::line(*r.show("move")), "Move: UP/A/S/D");
  util.isController = true;  // a controller wins over the keyboard
  EXPECT_EQ(TutorialRoom::line(*r.show("move")), "Move: Left stick");
  EXPECT_EQ(TutorialRoom::line(*r.show("interact")), "Act: Button A");
  EXPECT_EQ(r.tut.show("nope", *r.t.game.baseSceneHelper.tutorialGroup()), nullptr);
  // Each overlay shown on desktop or with a controller goes into the history as it reads.
  const auto& h = r.t.game.gameProgress.conversations;
  // Three keyboard overlays, the one with the changed key and two with the controller make six;
  // the unknown name "nope" adds nothing.
  ASSERT_EQ(h.size(), 6u);
  EXPECT_EQ(h.back()["id"], "Tutorial:");
  EXPECT_EQ(h.back()["text"], "Act: Button A");
}

TEST(Tutorial, OnAPhoneTheActOverlayShowsItsButtonAndWritesNoHistory) {
  TutorialRoom r;
  auto& util = r.t.game.util;
  util.isWindows = false;
  util.isAndroid = true;
  auto o = r.show("interact");
  EXPECT_EQ(TutorialRoom::line(*o), "Act: ");
  auto pic = TutorialRoom::child(*o, "picture");
  ASSERT_TRUE(pic);
  EXPECT_FLOAT_EQ(pic->xScale, 0.2f);
  EXPECT_EQ(pic->vars["fileName"], "lib/img/GUI/ep1/button_e.png");
  EXPECT_TRUE(r.t.game.gameProgress.conversations.empty());
}

TEST(Tutorial, HidingFadesAfterHalfASecondAndKeepsTheOverlay) {
  TutorialRoom r;
  r.room->showTutorial("inventory");  // the room's hooks reach the overlays
  auto o = TutorialRoom::child(*r.t.game.baseSceneHelper.tutorialGroup(), "tutorial.inventory");
  ASSERT_TRUE(o);
  r.t.engine.runFor(600);
  EXPECT_FLOAT_EQ(o->alpha, 1);
  r.room->hideTutorial();  // through the room services, which keep the overlay shown last
  // At 450 ms after the hide the overlay is still opaque, and at 1150 ms it is gone: the fade lies
  // between the two.
  r.t.engine.runFor(450);
  EXPECT_FLOAT_EQ(o->alpha, 1);
  r.t.engine.runFor(700);
  EXPECT_FLOAT_EQ(o->alpha, 0);
  EXPECT_FALSE(o->isRemoved());
  EXPECT_EQ(o->parent(), r.t.game.baseSceneHelper.tutorialGroup().get());
}

TEST(Tutorial, TheHandMakesSixCyclesAndStopsWithTheRoom) {
  for (bool teardown : {false, true}) {
    TutorialRoom r;
    r.t.game.util.isWindows = false;
    auto o = r.show("move");
    auto hand = std::dynamic_pointer_cast<vg::SmartSprite>(TutorialRoom::child(*o, "hand"));
    ASSERT_TRUE(hand);
    const float cx = r.cx();
    if (teardown) {
      r.t.engine.runFor(1500);  // in the middle of the first drag
      r.t.engine.scenes.removeScene(vg::kGameSceneName);
      const std::string seq = hand->currSeq();
      const float x = hand->x;
      // Long enough for more cycles if the hand were still driven; its count, sequence and
      // position must stay as they were when the scene went.
      r.t.engine.runFor(20000);
      EXPECT_EQ(hand->vars["cycles"], 0);
      EXPECT_EQ(hand->currSeq(), seq);
      EXPECT_FLOAT_EQ(hand->x, x);
      EXPECT_TRUE(r.errors.empty());
    } else {
      r.t.engine.runFor(60000);
      EXPECT_EQ(hand->vars["cycles"], 6);
      EXPECT_FLOAT_EQ(hand->x, cx);
    }
  }
}

}  // namespace
