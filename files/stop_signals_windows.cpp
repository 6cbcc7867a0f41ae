// Stop requests on Windows come from the console: Ctrl+C, Ctrl+Break, its
// window closed, the user logging off, the system shutting down. The system
// calls the handler on a thread of its own and ends the process when the
// handler leaves it to the default, or, after the last three, as soon as the
// handler returns. A program that has the window system's library loaded
// (the window is linked into it) is told of the session's end by window
// messages instead: a hidden window on a thread of its own takes them.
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

// The session ends: answered as the console's event, and held, as the
// handler holds it, until the clean-up ended the process; the system may end
// it as soon as this returns.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    if (wparam != FALSE) {
      OnConsoleControl((lparam & ENDSESSION_LOGOFF) != 0 ? CTRL_LOGOFF_EVENT : CTRL_SHUTDOWN_EVENT);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

DWORD WINAPI WatchSession(void* /*unused*/) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = OnSessionMessage;
  kind.hInstance = ::GetModuleHandleW(nullptr);
  kind.lpszClassName = L"QuillmarkSessionEnd";
  if (::RegisterClassW(&kind) == 0 ||
      ::CreateWindowExW(0, kind.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                        kind.hInstance, nullptr) == nullptr) {
    return 1;
  }
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}

void InstallHandler(Answer answer) {
  if (g_answer.exchange(answer) != Answer::kNone) return;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  if (::GetModuleHandleW(L"user32.dll") != nullptr) {
    const HANDLE watcher = ::CreateThread(nullptr, 0, WatchSession, nullptr, 0, nullptr);
    if (watcher != nullptr) ::CloseHandle(watcher);
  }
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
