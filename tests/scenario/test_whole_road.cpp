// Episode 1 from the title to the outro by keys alone, as tests/scenario/whole_road.txt plays it
// (the file a person can run with the game binary, see the README): once in one run, and once with
// the game quit and launched again from its save at every room change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/scene_names.hpp"
#include "support/files.hpp"
#include "support/room_run.hpp"

namespace {

std::vector<eng::ScriptCommand> road() {
  std::string error;
  auto cmds = eng::parseScript(vgtest::readRaw(VG_SOURCE_DIR "/tests/scenario/whole_road.txt"), error);
  EXPECT_TRUE(cmds) << error;
  return cmds ? *cmds : std::vector<eng::ScriptCommand>{};
}

vgtest::RunOptions roadOptions() { return vgtest::menuOnly().at(vgtest::kNoon).withSeed(1); }

// Where the road broke: the last lines the run printed (room changes, timeouts).
std::string tail(const std::ostringstream& out) {
  const std::string s = out.str();
  return s.size() > 6000 ? s.substr(s.size() - 6000) : s;
}

// Back at the main menu with the episode completed, its save at the outro.
void expectEpisodeDone(vgtest::RoomRun& r) {
  const auto s = r.state();
  EXPECT_EQ(s["scene"], vg::kMenuSceneName) << tail(r.out);
  EXPECT_EQ(s["menu"]["room"], "menu.menu");
  const auto settings = vgtest::decodeFile(r.data.path / vg::kSettingsFile);
  EXPECT_EQ(settings["completedEpisodes"]["ep1"], 1);
  const auto save = r.saved();
  EXPECT_EQ(save["cenato"], 1);
  EXPECT_EQ(save["maledettoDone"], 2);
  EXPECT_GE(save["mappaPresa"].get<int>(), 1);
}

TEST(WholeRoad, OneRunFromTheTitleToTheOutro) {
  const auto cmds = road();
  ASSERT_FALSE(cmds.empty());
  vgtest::RoomRun r(roadOptions());
  r.start();
  EXPECT_EQ(r.driver->runAll(cmds), 0) << tail(r.out);
  expectEpisodeDone(r);
}

// Nothing the road needs may live only in memory: after each change from one room of the episode
// to another the game is quit and launched again, and the road goes on from the continued save.
TEST(WholeRoad, RestartedFromTheSaveAtEveryRoomChange) {
  const auto cmds = road();
  ASSERT_FALSE(cmds.empty());
  vgtest::RoomRun r(roadOptions());
  r.start();
  std::string lastRoom;
  int restarts = 0;
  for (const auto& c : cmds) {
    const int failures = r.driver->failures();
    if (!r.driver->run(c)) break;
    ASSERT_EQ(r.driver->failures(), failures) << "line " << c.line << "\n" << tail(r.out);
    const auto s = r.game->state();
    const bool inGame = s["scene"] == vg::kGameSceneName && s["room"].is_string();
    const std::string room = inGame ? s["room"].get<std::string>() : std::string();
    if (inGame && !lastRoom.empty() && room != lastRoom) {
      r.out << "restart at line " << c.line << " in " << room << "\n";
      r.restart();
      ASSERT_EQ(r.state()["room"], room) << "the continued save opened another room";
      ++restarts;
    }
    lastRoom = room;
  }
  EXPECT_GT(restarts, 40);
  expectEpisodeDone(r);
}

}  // namespace
