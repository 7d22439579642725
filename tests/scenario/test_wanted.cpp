// The poster close-up played headless: ten taps on the hand ink the face (not eleven), line 10086
// once, the fade back to the street with `posterFatto`; the stick and the keys move the hand and
// lay a stroke only in frames where it moved; the drag counter carries over between drags.
#include <gtest/gtest.h>

#include <string>

#include "support/room_run.hpp"

namespace {

constexpr const char* kStreet = "1_tarnholm.citta.viaWanted";

vgtest::Save closeUp() { return vgtest::Save(18, 17).status(17, 1).status(18, 1); }

float faceAlpha(vgtest::RoomRun& r) { return r.obj("faccia")->alpha; }

std::string handAt(vgtest::RoomRun& r, float dy = 0) {
  auto h = r.obj("mano");
  return std::to_string(h->absX()) + " " + std::to_string(h->absY() + dy);
}

void tapHand(vgtest::RoomRun& r) { r.run({"tap " + handAt(r), "wait 100"}); }

TEST(Wanted, TenTapsInkTheFaceAndLeadBackToTheStreet) {
  vgtest::RoomRun r(closeUp());
  ASSERT_EQ(r.state()["room"], "1_tarnholm.citta.wanted");
  for (int n = 1; n <= 9; ++n) tapHand(r);
  EXPECT_NEAR(faceAlpha(r), 0.9f, 1e-4f);
  EXPECT_TRUE(r.state()["line"].is_null());
  tapHand(r);  // the tenth
  EXPECT_FLOAT_EQ(faceAlpha(r), 1);
  EXPECT_EQ(r.progress()["posterFatto"], 1);
  r.run({"wait-until line.id 10086 3000"});
  // The hand is frozen: more taps lay nothing.
  const auto marks = r.room().getGrp(1)->children().size();
  for (int n = 0; n < 3; ++n) r.run({"tap " + handAt(r, -180), "wait 100"});
  EXPECT_EQ(r.room().getGrp(1)->children().size(), marks);
  r.skipLine(10086);
  r.run({"wait-until room " + std::string(kStreet) + " 8000"});
  const auto save = r.saved();
  EXPECT_EQ(save["posterFatto"], 1);
  EXPECT_EQ(save["currentSceneIdx"], 17);
  EXPECT_EQ(save["prevSceneIdx"], 18);
}

// The hand starts on its upper bound: pushing up moves nothing and lays nothing; moving it about
// lays one stroke after 61 moving frames.
TEST(Wanted, TheKeysMoveTheHandAndStrokeOnlyWhileItMoves) {
  vgtest::RoomRun r(closeUp());
  const float y0 = r.obj("mano")->y;
  r.run({"key down w", "frames 120", "key up w"});
  EXPECT_FLOAT_EQ(r.obj("mano")->y, y0);
  EXPECT_FLOAT_EQ(faceAlpha(r), 0);
  r.run({"key down d", "frames 45", "key up d", "frames 2"});
  EXPECT_GT(r.obj("mano")->x, r.engine->display.metrics.centerX());
  EXPECT_FLOAT_EQ(faceAlpha(r), 0);
  r.run({"key down a", "frames 20", "key up a", "frames 2"});
  EXPECT_NEAR(faceAlpha(r), 0.1f, 1e-4f);
}

// A drag of 40 moves and one of 21: the counter passes 300 during the second, so three strokes
// (two releases and one from the counter).
TEST(Wanted, TheDragCounterCarriesOverBetweenDrags) {
  vgtest::RoomRun r(closeUp());
  auto drag = [&r](int moves) {
    auto h = r.obj("mano");
    const float x = h->absX(), y = h->absY();
    r.run({"touch down 1 " + std::to_string(x) + " " + std::to_string(y)});
    for (int i = 1; i <= moves; ++i)
      r.run({"touch move 1 " + std::to_string(x) + " " + std::to_string(y + (i % 2 ? 1 : 0))});
    r.run({"touch up 1 " + std::to_string(x) + " " + std::to_string(y)});
  };
  drag(40);
  EXPECT_NEAR(faceAlpha(r), 0.1f, 1e-4f);
  drag(21);
  EXPECT_NEAR(faceAlpha(r), 0.3f, 1e-4f);
}

}  // namespace
