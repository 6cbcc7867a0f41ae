// The console's control events, answered as the handler answers them (the
// system calls it on a thread of its own; here it is called directly).
#include "files/stop_signals.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>

#include "files/temporary_files.h"
#include "files/wide_text.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

// One walk through every event: a stop request, once made, stays for the rest
// of the process, so the walk runs in a process of its own (a death test's),
// which ends with the number of answers that were not as expected.
int UnexpectedAnswers() {
  CatchStopSignals();
  if (StopRequestEvent() == nullptr || StopRequested()) return 100;
  struct Case {
    DWORD event;
    bool taken;
  };
  const Case cases[] = {
      {CTRL_BREAK_EVENT, true}, {CTRL_BREAK_EVENT, false}, {CTRL_C_EVENT, true},
      {CTRL_CLOSE_EVENT, true}, {CTRL_LOGOFF_EVENT, true}, {CTRL_SHUTDOWN_EVENT, true},
      {CTRL_C_EVENT, false},    {CTRL_CLOSE_EVENT, false},
  };
  int unexpected = 0;
  for (const Case& c : cases) {
    if (AnswerStopEvent(c.event) != c.taken || !StopRequested()) ++unexpected;
  }
  // The wait of a folder watch wakes, and a sleep ends at once.
  if (::WaitForSingleObject(StopRequestEvent(), 0) != WAIT_OBJECT_0) ++unexpected;
  SleepUnlessStopped(24 * 60 * 60 * 1000);
  return unexpected;
}

TEST(ConsoleControl, EachEventStopsOnceAndItsSecondEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(UnexpectedAnswers()), ::testing::ExitedWithCode(0), "");
}

// With the window system's library loaded the end of the session comes as
// window messages to a hidden window, not as the console's event.
int StopsOnSessionEnd() {
  CatchStopSignals();
  HWND window = nullptr;
  for (int look = 0; look < 1000 && window == nullptr; ++look) {
    window = ::FindWindowW(L"QuillmarkSessionEnd", nullptr);
    if (window == nullptr) ::Sleep(10);  // its thread is still making it
  }
  if (window == nullptr) return 1;
  ::PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  return ::WaitForSingleObject(StopRequestEvent(), 60 * 1000) == WAIT_OBJECT_0 ? 0 : 2;
}

TEST(ConsoleControl, TheSessionsEndIsAStopRequestToo) {
  const HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                       nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) GTEST_SKIP() << "no window can be made here (Wine without a display)";
  ::DestroyWindow(probe);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(StopsOnSessionEnd()), ::testing::ExitedWithCode(0), "");
}

TEST(ConsoleControl, TheReportsStopRemovesItsTemporaryFilesAndLeavesTheEndToTheSystem) {
  testing::ScratchDir dir;
  dir.Write("SEASON.TXT", "old");
  const std::wstring folder = WideFromUtf8(dir.path()) + L"\\";
  const HeldTemporaryName held(folder.c_str(), "SEASON.TXT");
  // Still open for writing, as a report being written is.
  const HANDLE file = ::CreateFileW((folder + WideFromUtf8(held.name())).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT}) {
    EXPECT_FALSE(AnswerStopEventRemovingFiles(event)) << "event " << event;
  }
  ::CloseHandle(file);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SEASON.TXT"});
}

}  // namespace
}  // namespace qm
