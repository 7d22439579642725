// The end of the town act walked headless from the mirror to the outro, each room change saving
// where the party stands and what it carries.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

TEST(WalkFinale, FromTheMirrorToTheOutro) {
  vgtest::RoomRun r(vgtest::Save(39, 20).item("gomitolo").onNewGame());
  auto savedAt = [&r](int idx, int prev) {
    EXPECT_EQ(r.saved()["currentSceneIdx"], idx);
    EXPECT_EQ(r.saved()["prevSceneIdx"], prev);
  };
  r.skipLines(10501, 10508);
  r.untilNextRoom(40, 20000);
  savedAt(40, 39);
  EXPECT_EQ(r.saved()["specchioPreso"], 1);

  r.skipLines(10509, 10513);
  r.untilInput();
  r.standAt("FantasmaMarinaioHS");
  r.run({"press f 50"});
  r.skipLine(10516);
  r.untilInput();
  r.leaveBy("limitR", 41);
  savedAt(41, 40);
  EXPECT_EQ(r.saved()["goals"][0]["id"], 8502);

  r.untilInput();
  r.game->util.isDebug = true;  // the guards let him through: the stealth has tests of its own
  r.room().currentCharacter->x = r.obj("limitR")->x - 60;
  r.leaveBy("limitR", 42);
  savedAt(42, 41);

  r.untilInput();
  r.room().currentCharacter->x = r.obj("limitR")->x - 60;
  r.leaveBy("limitR", 43);
  savedAt(43, 42);
  r.game->util.isDebug = false;

  r.untilInput();
  r.standAt("bottiglieGuardie");
  r.skipLine(10539);
  r.untilInput();
  r.useOn("gomitolo", "bottiglieGuardie");
  r.skipLines(10520, 10521);
  r.untilInput();
  r.actOn("casseFilo");
  r.skipLines(10540, 10543);
  r.untilNextRoom(45, 15000);
  savedAt(45, 43);
  EXPECT_EQ(r.savedCount("gomitolo"), 0);

  r.skipLines(10544, 10545);
  r.untilInput();
  r.leaveBy("limitR", 46);
  savedAt(46, 45);
  EXPECT_EQ(r.saved()["goals"][0]["done"], 1);

  const auto pier = r.game->baseSceneHelper.room();
  r.skipLines(10546, 10550);
  r.untilNextRoom(104, 10000, pier);
  savedAt(104, 46);
}

}  // namespace
