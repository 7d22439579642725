/*
 * Runs the game binary headless and judges it only from outside: by its exit code, its two output
 * streams and the save it leaves on disk. Scripts and game data live in a temporary folder owned
 * by the fixture, so a test hands over a script path and then reads back what was printed or
 * saved. The tests cover the timing of printed states, the refusal of bad scripts and options, and
 * a whole opening played by keys.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"
#include "support/files.hpp"
#include "support/fresh_start_script.hpp"
#include "support/run_binary.hpp"
#include "support/test_game.hpp"

namespace {

struct HeadlessBinary : ::testing::Test {
  vgtest::TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string data = (dir.path / "data").string();
  // Returns the path even when the write fails. The check is an EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  std::string script(const std::string& name, const std::string& text) {
    std::string p = (dir.path / name).string();
    EXPECT_TRUE(eng::atomicWriteFile(p, text));
    return p;
  }
};

TEST_F(HeadlessBinary, ScriptPrintsOneJsonLinePerState) {
  auto r =
      vgtest::runBinary(dir, {"--headless", "--data-dir", data, "--seed", "7", "--clock", "1767225600",
                              "--script", script("s.txt", "wait 100\nstate\n# later\nwait 100\nstate\n")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<eng::Json> states;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    auto j = eng::parseJson(line);
    // Other output may share the stream, so only JSON objects with a "time" key count as states.
    if (j && j->is_object() && j->contains("time")) states.push_back(*j);
  }
  ASSERT_EQ(states.size(), 2u) << r.out;
  double t1 = states[0]["time"].get<double>(), t2 = states[1]["time"].get<double>();
  // Time advances in frames of 1000/60 ms, so a wait of 100 ms takes six frames, or a seventh if
  // rounding leaves the sum just short.
  EXPECT_GE(t1, 100 - 1e-6);
  EXPECT_LT(t1, 100 + 1000.0 / 60 + 1e-6);
  EXPECT_NEAR(t2 - t1, 100, 1000.0 / 60);
  for (const auto& s : states) EXPECT_TRUE(s["scene"].is_string()) << s.dump();
}

TEST_F(HeadlessBinary, BadScriptOrCommandLineExitsWithTwoBeforeRunning) {
  auto r = vgtest::runBinary(
      dir, {"--headless", "--data-dir", data, "--script", script("bad.txt", "wait 100\nstate\nfly away\n")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 3: unknown command 'fly'"), std::string::npos) << r.err;
  // Two valid lines come before the bad one, so a printed state would mean that lines run before
  // the whole script is checked.
  EXPECT_EQ(r.out.find("\"time\""), std::string::npos) << "the script ran: " << r.out;

  r = vgtest::runBinary(dir,
                        {"--headless", "--data-dir", data, "--script", (dir.path / "missing.txt").string()});
  EXPECT_EQ(r.exitCode, 2);
  // A folder is no script, a clock that cannot run on is no clock, a wait that never ends no wait.
  r = vgtest::runBinary(dir, {"--headless", "--data-dir", data, "--script", dir.path.string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
  // Devices never end: they are refused unread.
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    r = vgtest::runBinary(dir, {"--headless", "--data-dir", data, "--script", device});
    EXPECT_EQ(r.exitCode, 2) << device;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
  }
  // The largest signed 64-bit number: one more second would overflow it.
  r = vgtest::runBinary(
      dir, {"--headless", "--clock", "9223372036854775807", "--script", script("q.txt", "quit\n")});
  EXPECT_EQ(r.exitCode, 2);
  r = vgtest::runBinary(dir, {"--headless", "--script", script("w.txt", "wait 1e12\n")});
  EXPECT_EQ(r.exitCode, 2);
  r = vgtest::runBinary(dir, {"--headless", "--speed", "9"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown option '--speed'"), std::string::npos) << r.err;
  r = vgtest::runBinary(dir, {"--headless", "--data-dir"});
  EXPECT_EQ(r.exitCode, 2);
}

// The game as shipped: no --dev, no --room, keys only, from the title to the harbour's open exits.
TEST_F(HeadlessBinary, FreshStartPlaysToTheHarboursOpenExits) {
  auto r = vgtest::runBinary(
      dir, {"--headless", "--data-dir", data, "--script", script("fresh.txt", vgtest::freshStartScript())});
  // Shows the last 2000 characters on failure; the size test keeps the unsigned subtraction from
  // wrapping on shorter output.
  ASSERT_EQ(r.exitCode, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0) << r.err;
  // Finds the final state by its opening text, which relies on "time" being the first key printed.
  const auto last = r.out.rfind("{\"time\"");
  ASSERT_NE(last, std::string::npos);
  auto s = eng::parseJson(r.out.substr(last));
  ASSERT_TRUE(s);
  EXPECT_EQ((*s)["room"], "1_tarnholm.citta.porto");
  EXPECT_EQ((*s)["goals"][0]["id"], 8500);
  EXPECT_EQ(vgtest::decodeFile(dir.path / "data" / "ep1.txt")["currentSceneIdx"], 16);
  EXPECT_EQ(r.err.find("Whoops"), std::string::npos) << r.err;
}

}  // namespace
