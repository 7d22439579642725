// The two test rooms played headless through the scripted driver, as the binary's --room runs them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/script.hpp"
#include "support/test_game.hpp"

namespace {

eng::Json playRoom(const std::string& room, std::vector<std::string> lines) {
  vg::GameOptions o;
  o.dev = true;
  o.room = room;
  vgtest::TestGame t(o);
  t.game.start();
  std::ostringstream out;
  eng::ScriptDriver driver(
      t.engine, [&t] { return t.game.state(); }, out);
  for (const auto& l : lines) EXPECT_TRUE(driver.runLine(l)) << l;
  return driver.lastState();
}

TEST(RoomsHeadless, TestLeak2ShowsItsObjects) {
  auto s = playRoom("1_tarnholm.citta.testLeak2", {"wait 1500", "state"});
  EXPECT_EQ(s["scene"], "lib.src.architetturaBase.baseScene");
  EXPECT_EQ(s["room"], "1_tarnholm.citta.testLeak2");
  EXPECT_EQ(s["input"], true);  // no character: input at once
  ASSERT_TRUE(s["objects"].is_object());
  for (const char* id :
       {"mare", "stelle", "luna", "mareRiflesso", "vela", "velaPiccola", "luce", "caronte", "buio"})
    EXPECT_EQ(s["objects"][id], true) << id;
  // The edge exits are there, invisible.
  EXPECT_EQ(s["objects"]["limitL"], false);
  EXPECT_EQ(s["objects"]["limitR"], false);
  EXPECT_TRUE(s["camera"].is_number());
}

TEST(RoomsHeadless, TestLeak1OpensWithoutPrefix) {
  auto s = playRoom("citta.testLeak1", {"wait 1500", "press d 200", "state"});
  EXPECT_EQ(s["room"], "1_tarnholm.citta.testLeak1");
  EXPECT_EQ(s["objects"]["cielo"], true);
  EXPECT_EQ(s["sceneIdx"], 1);
}

}  // namespace
