// Inside the wreck played headless from a saved game: the skull's first look, then its five parts
// one action at a time across two visits, and nothing more after the last.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

constexpr const char* kInside = "1_tarnholm.citta.relittoDentro";
constexpr const char* kWreck = "1_tarnholm.citta.relitto";

struct Part {
  const char* id;
  int from, to;
};
constexpr Part kParts[] = {
    {"benda", 103417, 103417}, {"occhio", 103420, 103420},       {"cappello", 103422, 103422},
    {"gamba", 103425, 103426}, {"cannocchiale", 103429, 103431},
};

void takeNextPart(vgtest::RoomRun& r, const Part& p) {
  SCOPED_TRACE(p.id);
  EXPECT_EQ(r.state()["objects"][p.id], true);
  r.actOn("teschio");
  r.skipLines(p.from, p.to);
  r.untilInput();
  EXPECT_TRUE(r.holds(p.id));
  EXPECT_EQ(r.progress()["takenItems"][std::string("2#") + p.id], true);
  EXPECT_EQ(r.state()["objects"][p.id], false);
}

TEST(RelittoDentro, TheSkullGivesItsPartsInOrderAcrossTwoVisits) {
  vgtest::RoomRun r(vgtest::Save(2, 10).status(2, 1));
  r.untilInput();
  ASSERT_EQ(r.state()["room"], kInside);

  // The first look gives nothing.
  r.actOn("teschio");
  r.skipLine(103416);
  r.untilInput();
  EXPECT_EQ(r.progress()["sceneVars"]["2#st"], 2);
  for (const auto& p : kParts) EXPECT_FALSE(r.holds(p.id)) << p.id;

  takeNextPart(r, kParts[0]);
  takeNextPart(r, kParts[1]);

  // Out through the left edge, back in through the hull's opening.
  r.leaveBy("limitL", kWreck);
  r.untilInput();
  r.actOn("relitto");
  r.run({"wait-until room " + std::string(kInside) + " 5000"});
  r.untilInput();
  auto s = r.state();
  EXPECT_EQ(s["objects"]["benda"], false);
  EXPECT_EQ(s["objects"]["occhio"], false);
  for (int i = 2; i < 5; ++i) takeNextPart(r, kParts[i]);

  // A sixth action: the closing line and nothing else.
  const auto before = r.progress()["allItems"];
  r.actOn("teschio");
  r.skipLine(103434);
  r.untilInput();
  EXPECT_EQ(r.progress()["allItems"], before);
}

}  // namespace
