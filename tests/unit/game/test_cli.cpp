/*
 * Checks the way from raw arguments to running settings: parseCommandLine() yields a parsed result
 * or an error text, and engineConfigFor() and gameOptionsFor() each copy their share of that
 * result. The tests cover a full set of options, the defaults of an empty command line, and the
 * exact messages for refused input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cli.hpp"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOption) {
  std::string error;
  // The clock value starts with a dash and must still be taken as the value of --clock, not as
  // another option. It means one day before the epoch, 24 * 3600 = 86400 seconds.
  auto cl = vg::parseCommandLine(
      {"--headless", "--windowed", "--dev", "--data-dir", "/tmp/d", "--resources", "res", "--seed", "42",
       "--clock", "-86400", "--room", "ep1.village.square", "--script", "s.txt"},
      error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->headless && cl->windowed && cl->dev);
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->resources, "res");
  EXPECT_EQ(cl->seed, 42u);
  EXPECT_EQ(cl->clock, -86400);
  EXPECT_EQ(cl->room, "ep1.village.square");
  EXPECT_EQ(cl->script, "s.txt");

  eng::EngineConfig c = vg::engineConfigFor(*cl);
  // virtualClock has no option of its own. It is on here, with --headless and --clock given, and
  // off in the defaults test, which has neither.
  EXPECT_TRUE(c.headless && c.virtualClock && c.windowed);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_EQ(c.clockEpoch, -86400);
  EXPECT_EQ(c.resourceDir, "res");
  EXPECT_EQ(c.dataDir, "/tmp/d");
  vg::GameOptions o = vg::gameOptionsFor(*cl);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.room, "ep1.village.square");
  EXPECT_EQ(o.resourceDir, "res");
}

TEST(CommandLine, DefaultsToTheRepositoryResourcesAndTheRealClock) {
  std::string error;
  auto cl = vg::parseCommandLine({}, error);
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->resources, VG_SOURCE_DIR "/resources");
  EXPECT_FALSE(cl->headless);
  EXPECT_FALSE(cl->seed);
  EXPECT_FALSE(cl->clock);
  eng::EngineConfig c = vg::engineConfigFor(*cl);
  EXPECT_FALSE(c.virtualClock);
  EXPECT_FALSE(c.clockEpoch);
  // Without --seed the engine's own default must stay in place, so the expected value is read from
  // a fresh EngineConfig instead of being repeated here.
  EXPECT_EQ(c.seed, eng::EngineConfig{}.seed);
}

TEST(CommandLine, RefusesUnknownFlagsAndMissingOrBadValues) {
  struct Case {
    Args args;
    const char* error;
  };
  // The seed rows hold what C number parsing would let through: leading blanks, a minus sign that
  // wraps to a huge unsigned value, and digits followed by letters. The clock limits are the first
  // second of year 1 and the last of year 9999 in UTC; 253402300800 and -62135596801 lie one
  // second outside. 9223372036854775807 still fits 64 signed bits, so only the range check can
  // refuse it.
  const Case cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"headless"}, "unknown option 'headless'"},
      {{"--script"}, "--script needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--room"}, "--room needs a value"},
      {{"--seed", "-1"}, "--seed needs a whole number >= 0, got '-1'"},
      {{"--seed", " -1"}, "--seed needs a whole number >= 0, got ' -1'"},
      {{"--seed", " 7"}, "--seed needs a whole number >= 0, got ' 7'"},
      {{"--seed", "12abc"}, "--seed needs a whole number >= 0, got '12abc'"},
      {{"--seed", "99999999999999999999999"},
       "--seed needs a whole number >= 0, got '99999999999999999999999'"},
      {{"--clock", "noon"},
       "--clock needs seconds since the epoch, -62135596800 to 253402300799, got 'noon'"},
      {{"--clock", "9223372036854775807"},
       "--clock needs seconds since the epoch, -62135596800 to 253402300799, got '9223372036854775807'"},
      {{"--clock", "253402300800"},
       "--clock needs seconds since the epoch, -62135596800 to 253402300799, got '253402300800'"},
      {{"--clock", "-62135596801"},
       "--clock needs seconds since the epoch, -62135596800 to 253402300799, got '-62135596801'"},
      {{"--headless", "--resources"}, "--resources needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    // A refused command line gives an empty result and fills error; the whole text is compared,
    // including the quoted input.
    EXPECT_FALSE(vg::parseCommandLine(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
