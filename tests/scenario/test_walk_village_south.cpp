// On foot from the harbour through the south village to the inn's door and back: every change
// saves the new room and the one before, and Redoz comes in at the side he came from.
#include <gtest/gtest.h>

#include <string>

#include "support/room_run.hpp"

namespace {

TEST(WalkVillageSouth, FromTheHarbourToTheInnAndBack) {
  struct Leg {
    const char* key;
    const char* room;
    int idx, prev;
  };
  const Leg legs[] = {
      {"d", "citta.viaWanted", 17, 16},  {"d", "citta.viaPalazzi", 19, 17},
      {"d", "citta.ponteSotto", 20, 19}, {"d", "citta.locandaFuori", 22, 20},
      {"a", "citta.ponteSotto", 20, 22}, {"a", "citta.viaPalazzi", 19, 20},
      {"a", "citta.viaWanted", 17, 19},  {"a", "citta.porto", 16, 17},
  };
  // The guards have left, the square and the inn's door are what they are before dinner.
  vgtest::RoomRun r(vgtest::Save(16, 15).status(16, 1).status(17, 2).status(19, 1).status(20, 1),
                    vgtest::RunOptions().stub("1_tarnholm.citta.locandaFuori"));
  r.untilInput();
  for (const Leg& l : legs) {
    SCOPED_TRACE(l.room);
    const std::string id = std::string("1_tarnholm.") + l.room;
    // The walk back starts at the inn's street, whatever its own entrance scene does.
    if (l.prev == 22) {
      ASSERT_TRUE(r.game->roomChange.goToNextScene(l.idx));
    }
    EXPECT_EQ(r.leaveBy(std::string(l.key) == "d" ? "limitR" : "limitL", l.idx, 40000)["room"], id);
    const auto save = r.saved();
    EXPECT_EQ(save["currentSceneIdx"], l.idx);
    EXPECT_EQ(save["prevSceneIdx"], l.prev);
    r.untilInput();
    const float x = r.room().currentCharacter->x, mid = (r.obj("limitL")->x + r.obj("limitR")->x) / 2;
    EXPECT_EQ(x < mid, std::string(l.key) == "d") << x;
  }
}

}  // namespace
