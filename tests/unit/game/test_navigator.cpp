/*
 * Checks how room names become scene indices. setup chooses the episode, getIdx then looks names
 * up in it, and neither a repeated nor a failing setup may disturb what is already loaded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "support/test_game.hpp"

namespace {

TEST(Navigator, RoomNamesToSceneIndices) {
  vgtest::TestGame g;
  auto& nav = g.game.navigator;
  // An empty optional means "no such room", so a lookup before setup answers just as an unknown
  // name does, without throwing.
  EXPECT_EQ(nav.getIdx("citta.porto"), std::nullopt);  // no episode yet
  EXPECT_FALSE(nav.currentEpisode);

  nav.setup("ep1");
  EXPECT_EQ(nav.currentEpisode, "ep1");
  struct Case {
    const char* name;
    std::optional<int> idx;
  } cases[] = {
      {"citta.porto", 16},
      {"intro", 1},
      {"outro", 104},
      {"citta.mappaCitta", 106},
      {"citta.nowhere", std::nullopt},
      {"1_tarnholm.citta.porto", std::nullopt},  // the full scene id is not a name
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(nav.getIdx(c.name), c.idx) << c.name;
}

TEST(Navigator, SetupAgainKeepsTheSameTable) {
  vgtest::TestGame g;
  auto& nav = g.game.navigator;
  nav.setup("ep1");
  auto first = nav.scenes;
  nav.setup("ep1");
  EXPECT_EQ(nav.scenes, first);
  EXPECT_EQ(nav.currentEpisode, "ep1");
}

TEST(Navigator, UnknownEpisodeLeavesTheCurrentOne) {
  vgtest::TestGame g;
  auto& nav = g.game.navigator;
  nav.setup("ep1");
  EXPECT_THROW(nav.setup("ep9"), std::runtime_error);
  // Both the name and the table must survive the throw: "outro" still giving 104 shows that ep1's
  // scenes remain in place.
  EXPECT_EQ(nav.currentEpisode, "ep1");
  EXPECT_EQ(nav.getIdx("outro"), 104);
}

}  // namespace
