// The camera: scroll bounds, the framing moves and the free pan's time step.
#include <gtest/gtest.h>

#include <cmath>

#include "support/test_game.hpp"

namespace {

using vg::Room;

struct FakeJoystick : vg::JoystickSeam {
  bool moving = false;
  int xd = 0;
  bool isMoving() const override { return moving; }
  int xDir() const override { return xd; }
  int yDir() const override { return 0; }
  double xSpeed() const override { return 1; }
  double ySpeed() const override { return 0; }
  bool isPaused() const override { return false; }
  void pause() override {}
  void resume() override {}
  const vg::HeldKeys& heldKeys() const override { return keys; }
  vg::HeldKeys keys;
};

struct CameraRig {
  vgtest::TestGame t;
  FakeJoystick joy;
  std::shared_ptr<Room> room;

  // Rows on `grps` in that order (the order the layers are made in), the characters on `chars`.
  void open(float w, std::vector<float> speeds = {1, 2, 0}, std::vector<int> grps = {1, 2, 3},
            int chars = 1) {
    t.game.navigator.setup("ep1");
    t.game.gameProgress.prepareFile("ep1");
    t.game.gameProgress.newGame();
    t.game.baseSceneHelper.useJoystick(&joy);
    t.game.rooms.add(vg::RoomRegistry::modulePath("cam.test"),
                     [w, speeds, grps, chars](vg::RoomDecl& r, Room&) {
                       vg::CameraSettings cs;
                       cs.parallaxW = w;
                       cs.charactersGrp = chars;
                       cs.noTremolio = true;
                       cs.layersSpeed = speeds;
                       r.cameraSettings = cs;
                       using namespace vg::rows;
                       for (int g : grps)
                         r.objs.push_back(img("lib/img/a" + std::to_string(g) + ".png").grp(g));
                     });
    t.game.baseScene.pendingRoom = "cam.test";
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    room = t.game.baseSceneHelper.room();
  }
  const vg::LayerList& layers() const { return t.game.baseSceneHelper.layers(); }
};

struct RoomCameraMoves : ::testing::Test, CameraRig {};

TEST(RoomCamera, BoundsByRoomWidth) {
  struct Case {
    float width;
    double bound;         // B on the 400-wide screen
    float leftX, rightX;  // reference layer (speed 1) after left() / right() from the start
  };
  for (const Case& c : {Case{0, -200, 0, 0}, Case{400, 0, 0, 0}, Case{800, 200, 198, -198}}) {
    CameraRig f;  // a fresh game per case
    f.open(c.width);
    auto& cam = f.t.game.camera;
    EXPECT_DOUBLE_EQ(cam.upperBound(), c.bound) << c.width;
    EXPECT_DOUBLE_EQ(cam.lowerBound(), -c.bound) << c.width;
    cam.left();
    EXPECT_FLOAT_EQ(f.layers()[0]->x, c.leftX) << c.width;
    if (c.width == 800) {
      EXPECT_FLOAT_EQ(f.layers()[1]->x, 396);  // factor 2
      EXPECT_FLOAT_EQ(f.layers()[2]->x, 0);    // fixed
    }
    // Steps count from the current x: from the left end, right() makes a few moves only.
    cam.right();
    if (c.width == 800) {
      EXPECT_FLOAT_EQ(f.layers()[0]->x, 195);
    }
    for (auto& l : f.layers()) l->x = 0;
    cam.right();
    EXPECT_FLOAT_EQ(f.layers()[0]->x, c.rightX) << c.width;
    // The layers still take the vertical band.
    f.layers()[0]->y = 0;
    cam.move(0, 4);
    EXPECT_FLOAT_EQ(f.layers()[0]->y, -2) << c.width;
  }
}

TEST_F(RoomCameraMoves, TheCharactersLayerIsFoundByItsIndexWhenALayerBelowIsUnused) {
  // Layer 4 never made: the fifth layer made is layer 6, twice as fast.
  open(800, {1, 1, 1, 1, 1, 2}, {1, 2, 3, 5, 6}, 5);
  auto& cam = t.game.camera;
  ASSERT_NE(cam.referenceLayer(), nullptr);
  EXPECT_EQ(cam.referenceLayer()->idx, 5);
  cam.left();
  EXPECT_FLOAT_EQ(layers()[3]->x, 198);  // layer 5 goes the whole way, as the characters walk
  EXPECT_FLOAT_EQ(layers()[4]->x, 396);
}

TEST_F(RoomCameraMoves, SpecialPosStopsOneUnitInsideTheBound) {
  open(800);
  auto& cam = t.game.camera;
  cam.specialPos(5000, 100);
  t.engine.runFor(300);
  EXPECT_FLOAT_EQ(layers()[0]->x, static_cast<float>(cam.lowerBound() + 1));
  EXPECT_FLOAT_EQ(layers()[1]->x, static_cast<float>((cam.lowerBound() + 1) * 2));
}

TEST_F(RoomCameraMoves, FreePanDoesNotJumpAfterAPause) {
  open(1800);
  joy.moving = true;
  joy.xd = 1;
  t.engine.frame();
  const float before = layers()[0]->x;
  t.engine.frame();
  const float perFrame = before - layers()[0]->x;
  EXPECT_GT(perFrame, 0.9f);
  // Paused for five seconds: the per-frame list is skipped, then the pan resumes at its pace.
  t.game.util.isPaused = true;
  t.engine.runFor(5000);
  t.game.util.isPaused = false;
  const float atResume = layers()[0]->x;
  t.engine.frame();
  EXPECT_LT(atResume - layers()[0]->x, 1.1f);
  EXPECT_NEAR(atResume - layers()[0]->x, perFrame, 0.05f);
}

TEST_F(RoomCameraMoves, ZoomObjInRetargetsOnlyOnANewLevel) {
  open(800);
  auto& cam = t.game.camera;
  cam.zoomObjIn(2);
  const auto after1 = t.engine.transitions.live();
  cam.zoomObjIn(2);
  EXPECT_EQ(t.engine.transitions.live(), after1);
  t.engine.runFor(1100);
  EXPECT_FLOAT_EQ(layers()[0]->xScale, 1 + 1.f / 50 * 2);
  EXPECT_FLOAT_EQ(layers()[2]->xScale, 1);  // a fixed layer never zooms
  cam.zoomObjOut();
  t.engine.runFor(1100);
  EXPECT_FLOAT_EQ(layers()[0]->xScale, 1);
  EXPECT_FALSE(cam.hotSpotZoomed);
}

}  // namespace
