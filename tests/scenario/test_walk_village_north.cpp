// The north village on foot from the back of the inn to the river street and back: every change
// saves the new room and the one before, and the party comes in on the side it came from. Then the
// town map's arrival, and the pirate woman of the three streets where she stands.
#include <gtest/gtest.h>

#include <string>

#include "support/room_run.hpp"

namespace {

using eng::Json;
using Lines = std::vector<long long>;
constexpr int kRetro = 24, kVicolo = 25, kCase = 26, kVecchia = 27, kFinestrone = 28, kStalle = 29,
              kFiume = 30, kMappa = 106;

using vgtest::lineRange;

// Every street seen and its one-time scenes over, so nothing holds the walk up.
Json walked() {
  Json s = {
      {"scenaHot", 1}, {"marinaioEscortVisited", 1}, {"fantasmaLuna", 1}, {"sceneVars", Json::object()}};
  for (int idx = kRetro; idx <= kFiume; ++idx) s["sceneVars"][std::to_string(idx) + "#st"] = 1;
  return s;
}

TEST(WalkVillageNorth, FromTheBackOfTheInnToTheRiverAndBack) {
  vgtest::RoomRun r(vgtest::Save(walked()).at(kVicolo, kRetro),
                    vgtest::RunOptions().stub("1_tarnholm.citta.locandaRetro"));
  r.untilInput();
  r.expectEdges(true, kRetro, kCase);
  struct Leg {
    const char* by;
    int to;
  };
  const Leg legs[] = {{"limitR", kCase},  {"limitR", kVecchia}, {"limitR", kFinestrone}, {"limitR", kStalle},
                      {"limitR", kFiume}, {"limitL", kStalle},  {"limitL", kFinestrone}, {"limitL", kVecchia},
                      {"limitL", kCase},  {"limitL", kVicolo},  {"limitL", kRetro}};
  for (const Leg& l : legs) {
    const int from = r.sceneIdx();
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(l.to));
    r.leaveBy(l.by, l.to);
    const Json s = r.saved();
    EXPECT_EQ(s["currentSceneIdx"], l.to);
    EXPECT_EQ(s["prevSceneIdx"], from);
    if (l.to == kRetro) break;  // a bare stand-in room
    r.untilInput();
    const bool cameInLeft = std::string(l.by) == "limitR";
    EXPECT_EQ(r.playerX() < r.cx(), cameInLeft);
    EXPECT_EQ(r.exitTo(cameInLeft ? "limitL" : "limitR"), from);
    if (l.to == kFiume) {
      EXPECT_EQ(r.exitTo("limitR"), std::nullopt);  // the dead end
    }
  }
}

// The town map's north-village area arrives in the old woman's street, at its left edge.
TEST(WalkVillageNorth, TheTownMapArrivesAtTheOldWomansStreet) {
  vgtest::RoomRun r(vgtest::Save(walked()).at(kVecchia, kMappa).flag("cenato"));
  r.untilInput();
  r.expectEdges(true, kCase, kFinestrone);
}

TEST(WalkVillageNorth, ThePirateWomanTalksAndIsPesteredOncePerStreet) {
  struct Case {
    int room, from;
    long long talkFrom, talkTo, wrongFrom, wrongTo;
    float step;
  };
  const Case cases[] = {
      {kVicolo, kRetro, 100432, 100437, 100438, 100440, 50},
      {kCase, kVicolo, 100441, 100444, 100450, 100452, 50},
      {kStalle, kFinestrone, 100453, 100459, 100460, 100463, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    vgtest::RoomRun r(vgtest::Save(walked()).at(c.room, c.from).item("formaggio"));
    r.untilInput();
    r.actOn("PiratessaHS");
    EXPECT_EQ(r.sayAll(), lineRange(c.talkFrom, c.talkTo));
    r.untilInput();
    const float her = r.obj("PiratessaHS")->x;
    EXPECT_NEAR(r.playerX(), her - c.step, 10);
    for (int n = 0; n < 2; ++n) {
      r.useOn("formaggio", "PiratessaHS");
      const auto said = r.sayAll();
      // Her answer, or now and then the cheese's own wrong-use line.
      EXPECT_TRUE(said == lineRange(c.wrongFrom, c.wrongTo) || said.size() == 1u) << said.size();
      r.untilInput();
      EXPECT_NEAR(r.playerX(), her - c.step, 10);
    }
    EXPECT_EQ(r.progress()["importunatore"], (Json{{std::to_string(c.room), 1}}));
    EXPECT_TRUE(r.holds("formaggio"));
  }
}

}  // namespace
