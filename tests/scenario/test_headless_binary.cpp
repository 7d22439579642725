#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"
#include "support/test_game.hpp"

extern char** environ;

namespace {

struct BinaryRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs the game binary directly (no shell), its output captured in files.
BinaryRun headlessRunBinary(const vgtest::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VG_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string outPath = (dir.path / "stdout").string(), errPath = (dir.path / "stderr").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  BinaryRun r;
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = eng::readWholeFile(outPath).value_or("");
  r.err = eng::readWholeFile(errPath).value_or("");
  return r;
}

struct HeadlessBinary : ::testing::Test {
  vgtest::TempDir dir;
  std::string data = (dir.path / "data").string();
  std::string script(const std::string& name, const std::string& text) {
    std::string p = (dir.path / name).string();
    EXPECT_TRUE(eng::atomicWriteFile(p, text));
    return p;
  }
};

TEST_F(HeadlessBinary, ScriptPrintsOneJsonLinePerState) {
  auto r =
      headlessRunBinary(dir, {"--headless", "--data-dir", data, "--seed", "7", "--clock", "1767225600",
                              "--script", script("s.txt", "wait 100\nstate\n# later\nwait 100\nstate\n")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<eng::Json> states;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    auto j = eng::parseJson(line);
    if (j && j->is_object() && j->contains("time")) states.push_back(*j);
  }
  ASSERT_EQ(states.size(), 2u) << r.out;
  double t1 = states[0]["time"].get<double>(), t2 = states[1]["time"].get<double>();
  EXPECT_GE(t1, 100 - 1e-6);
  EXPECT_LT(t1, 100 + 1000.0 / 60 + 1e-6);
  EXPECT_NEAR(t2 - t1, 100, 1000.0 / 60);
  for (const auto& s : states) EXPECT_TRUE(s["scene"].is_string()) << s.dump();
}

TEST_F(HeadlessBinary, BadScriptOrCommandLineExitsWithTwoBeforeRunning) {
  auto r = headlessRunBinary(
      dir, {"--headless", "--data-dir", data, "--script", script("bad.txt", "wait 100\nstate\nfly away\n")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 3: unknown command 'fly'"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("\"time\""), std::string::npos) << "the script ran: " << r.out;

  r = headlessRunBinary(dir,
                        {"--headless", "--data-dir", data, "--script", (dir.path / "missing.txt").string()});
  EXPECT_EQ(r.exitCode, 2);
  r = headlessRunBinary(dir, {"--headless", "--speed", "9"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown option '--speed'"), std::string::npos) << r.err;
  r = headlessRunBinary(dir, {"--headless", "--data-dir"});
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
