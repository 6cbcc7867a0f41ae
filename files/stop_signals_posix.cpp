#include "files/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "files/temporary_files.h"

namespace qm {

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;
// The pipe a stop request writes a byte into, so that a wait on descriptors
// wakes whichever thread the signal interrupted.
int g_stop_pipe[2] = {-1, -1};

extern "C" void OnStopSignal(int /*signal*/) {
  g_stop_requested = 1;
  const int saved_errno = errno;
  if (g_stop_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(g_stop_pipe[1], "", 1);
  }
  errno = saved_errno;
}

// The handler is reset on entry and the signal stays blocked while it runs,
// so the signal raised again ends the process as soon as it returns.
extern "C" void OnStopRemovingTemporaryFiles(int signal) {
  RemoveHeldTemporaryFiles();
  ::raise(signal);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler that is reset to the default as it is entered.
struct sigaction OneShot(void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  return action;
}

// A stop request is looked at this often while sleeping, so that one arriving
// just before a sleep begins does not wait for its end.
constexpr int kSleepSliceMs = 50;

}  // namespace

void CatchStopSignals() {
  // Without the pipe a stop is still seen by the flag; only a wait on
  // descriptors needs it.
  if (g_stop_pipe[0] < 0 && ::pipe2(g_stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_stop_pipe[0] = g_stop_pipe[1] = -1;
  }
  const struct sigaction action = OneShot(OnStopSignal);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void RemoveTemporaryFilesOnStop() {
  struct sigaction action = OneShot(OnStopRemovingTemporaryFiles);
  // One stop at a time: the second waits for the removal of the first.
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kStopSignals) {
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

bool StopRequested() { return g_stop_requested != 0; }

int StopRequestDescriptor() { return g_stop_pipe[0]; }

void SleepUnlessStopped(int ms) {
  for (int left_ms = ms; left_ms > 0 && !StopRequested(); left_ms -= kSleepSliceMs) {
    const int slice_ms = std::min(left_ms, kSleepSliceMs);
    timespec slice{0, static_cast<long>(slice_ms) * 1'000'000};
    ::nanosleep(&slice, nullptr);  // a signal cuts it short; the flag is read next
  }
}

}  // namespace qm
