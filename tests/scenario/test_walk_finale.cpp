// The end of the town act walked headless from the beads under the bridge to the outro, each
// room change saving where the party stands and what it carries.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

// Under the bridge after dinner, the dog gone, the beads and the yarn held: the child's mirror is
// next.
vgtest::Save beadsUnderTheBridge() {
  return vgtest::Save(20, 19)
      .status(19)
      .status(21)
      .status(20, 2)
      .flag("cenato")
      .flag("caneDone")
      .sceneVar(20, "cane", 1)
      .object(20, "cane", 1)
      .goal({{"id", 8501}, {"done", 0}})
      .item("palline")
      .item("gomitolo")
      .onNewGame();
}

TEST(WalkFinale, FromTheBeadsToTheOutro) {
  vgtest::RoomRun r(beadsUnderTheBridge());
  auto savedAt = [&r](int idx, int prev) {
    EXPECT_EQ(r.saved()["currentSceneIdx"], idx);
    EXPECT_EQ(r.saved()["prevSceneIdx"], prev);
  };
  auto savedGoal = [&r](int id) {
    const auto save = r.saved();
    for (const auto& g : save["goals"])
      if (g["id"] == id) return g;
    return eng::Json();
  };
  r.untilInput();
  r.useOn("palline", "BambinoCiecoHS");
  r.skipLines(10485, 10486);
  r.choose(10487);
  r.skipLines(10491, 10496);
  r.skipLine(10497);
  r.untilNextRoom(39, 10000);
  savedAt(39, 20);
  EXPECT_EQ(r.saved()["interactiveObjects"]["20#BambinoCiecoHS"], 1);
  EXPECT_EQ(r.savedCount("palline"), 0);
  EXPECT_EQ(r.savedCount("gomitolo"), 1);
  EXPECT_EQ(savedGoal(8501)["done"], 1);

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
  EXPECT_EQ(savedGoal(8502)["id"], 8502);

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
  EXPECT_EQ(savedGoal(8502)["done"], 1);

  const auto pier = r.game->baseSceneHelper.room();
  r.skipLines(10546, 10550);
  r.untilNextRoom(104, 10000, pier);
  savedAt(104, 46);
}

}  // namespace
