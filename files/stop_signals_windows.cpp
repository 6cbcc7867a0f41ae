// Stop requests on Windows come from the console: Ctrl+C, Ctrl+Break, its
// window closed, the user logging off, the system shutting down. The system
// calls the handler on a thread of its own and ends the process when the
// handler leaves it to the default, or, after the last three, as soon as the
// handler returns.
#include "files/stop_signals.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "files/temporary_files.h"

namespace qm {

namespace {

std::atomic<bool> g_stop_requested{false};
// Set, and left set, by the first stop request: a wait on handles wakes.
HANDLE g_stop_event = nullptr;
// The events seen so far, one bit each.
std::atomic<unsigned> g_events_seen{0};

enum class Answer { kNone, kStop, kRemoveFiles };
std::atomic<Answer> g_answer{Answer::kNone};

// After these the system ends the process as soon as the handler returns.
bool EndsOnReturn(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  const bool taken = g_answer == Answer::kRemoveFiles ? AnswerStopEventRemovingFiles(event)
                                                      : AnswerStopEvent(event);
  // The clean-up runs on the program's own thread, which ends the process
  // when it is done; the system ends it anyway after its time limit.
  if (taken && EndsOnReturn(event)) ::Sleep(INFINITE);
  return taken ? TRUE : FALSE;
}

void InstallHandler(Answer answer) {
  if (g_answer.exchange(answer) == Answer::kNone) ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

// A stop request is looked at this often while sleeping without the event.
constexpr int kSleepSliceMs = 50;

}  // namespace

bool AnswerStopEvent(unsigned long event) {
  const unsigned bit = 1u << (event & 31);
  if ((g_events_seen.fetch_or(bit) & bit) != 0) return false;  // the second of a kind
  g_stop_requested = true;
  if (g_stop_event != nullptr) ::SetEvent(g_stop_event);
  return true;
}

bool AnswerStopEventRemovingFiles(unsigned long /*event*/) {
  RemoveHeldTemporaryFiles();
  return false;
}

void CatchStopSignals() {
  if (g_stop_event == nullptr) g_stop_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  InstallHandler(Answer::kStop);
}

void RemoveTemporaryFilesOnStop() { InstallHandler(Answer::kRemoveFiles); }

bool StopRequested() { return g_stop_requested; }

void* StopRequestEvent() { return g_stop_event; }

void SleepUnlessStopped(int ms) {
  if (g_stop_event != nullptr) {
    if (!StopRequested()) ::WaitForSingleObject(g_stop_event, static_cast<DWORD>(std::max(ms, 0)));
    return;
  }
  for (int left_ms = ms; left_ms > 0 && !StopRequested(); left_ms -= kSleepSliceMs) {
    ::Sleep(static_cast<DWORD>(std::min(left_ms, kSleepSliceMs)));
  }
}

}  // namespace qm
