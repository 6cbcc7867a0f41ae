// A limit on the size of the files the process writes, for the tests that
// need a write to fail as on a full disk without touching a real device.
// POSIX only: the tests that use it are in *_posix_test.cpp files.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace qm::testing {

// Lets the process write files of at most `bytes` for the test's lifetime;
// a longer write then fails as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_;
  sighandler_t old_handler_;
};

}  // namespace qm::testing
