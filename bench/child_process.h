// Runs a program as a child process for the benchmarks that time the whole
// program, and reports how it ended and its peak resident memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace qm::bench {

struct ChildEnd {
  int status = -1;       // the exit status; -1 when it did not exit normally
  long max_rss_kib = 0;  // peak resident memory
};

// Runs `args` (args[0] looked up on PATH) in `folder` (empty: here) with the
// standard output and error sent to /dev/null, and waits for it.
inline ChildEnd RunChild(const std::vector<std::string>& args,
                         const std::filesystem::path& folder = {}) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) std::abort();
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) std::abort();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// Runs `args` in `folder` and aborts unless it exits with `expected`.
inline ChildEnd RunChildOrAbort(const std::vector<std::string>& args,
                                const std::filesystem::path& folder = {}, int expected = 0) {
  const ChildEnd end = RunChild(args, folder);
  if (end.status != expected) std::abort();
  return end;
}

}  // namespace qm::bench
