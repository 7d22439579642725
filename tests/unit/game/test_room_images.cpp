// What a room adds while it runs: images on its layers (a stand-in when the picture is missing)
// that go with the room, and whole random numbers within their bounds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/runtime/room_images.hpp"
#include "support/room_game.hpp"
#include "support/test_game.hpp"

namespace {

using vg::Room;
using vg::RoomDecl;

constexpr const char* kPorto = "1_tarnholm.citta.porto";

struct RoomImages : ::testing::Test {
  vgtest::TestGame t;
  std::vector<std::string> errors;

  void SetUp() override {
    vgtest::startEp1AtHarbour(t, errors);
    t.game.rooms.addRoom(kPorto, [](RoomDecl& d, Room&) {
      d.cameraSettings = vgtest::stillCamera();
      d.objs = {vg::rows::invisibleItem(10).at(0, 0).grp(2).id("mark")};
    });
  }
  Room& open() {
    t.game.baseScene.pendingRoom = kPorto;
    t.engine.scenes.gotoScene(vg::kGameSceneName);
    return *t.game.baseSceneHelper.room();
  }
};

TEST_F(RoomImages, AnImageLandsOnItsLayerAndGoesWithTheRoom) {
  Room& r = open();
  auto img = vg::roomImage(r, "lib/img/none/absent.png", 2, 30, 40);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->parent(), r.getGrp(2).get());
  EXPECT_FLOAT_EQ(img->x, 30);
  EXPECT_FLOAT_EQ(img->y, 40);
  EXPECT_TRUE(img->standIn.has_value());  // missing: drawn as a named stand-in
  EXPECT_GT(img->width, 0);
  std::weak_ptr<eng::Image> gone = img;
  img.reset();
  t.engine.scenes.removeScene(vg::kGameSceneName);
  t.engine.runFor(100);
  EXPECT_TRUE(gone.expired());
}

TEST_F(RoomImages, RandomNumbersStayWithinTheirBounds) {
  Room& r = open();
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int n = vg::roomRandom(r, 1, 5);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 5);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 5u);  // both ends included
}

}  // namespace
