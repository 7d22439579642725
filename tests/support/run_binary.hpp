// Runs the game binary directly (no shell), its output captured in files of a temp folder.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "support/test_game.hpp"

// Starts the game binary with this process's environment, waits for it to end and returns its exit
// code with the text of both output streams, read back from files.
extern char** environ;

namespace vgtest {

struct BinaryRun {
  int exitCode = -1;
  std::string out, err;
};

inline BinaryRun runBinary(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VG_BINARY);
  // The pointers lead into the strings of `args`, so `args` must stay unchanged until the spawn.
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
  // Without a child there is nothing to wait for; exitCode stays -1.
  if (rc != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal counts as in a shell: signal 11 gives 139.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = eng::readWholeFile(outPath).value_or("");
  r.err = eng::readWholeFile(errPath).value_or("");
  return r;
}

}  // namespace vgtest
