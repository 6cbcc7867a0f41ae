// The folder watch on Windows, where the system tells of no file closed after
// writing: a file still held open for writing is not given out.
#include "files/folder_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "files/files.h"
#include "files/stop_signals.h"
#include "files/wide_text.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

TEST(WindowsFolderWatch, AFileIsGivenOutOnceItsWriterClosedItOthersAreNotLookedAt) {
  CatchStopSignals();
  if (StopRequested()) GTEST_SKIP() << "a stop was requested in this process before";
  testing::ScratchDir dir;
  DataFiles files(dir.path());
  FolderWatch watch(files, [](std::string_view name) { return name.ends_with(".json"); });

  std::atomic<bool> closing{false};
  std::thread writer([&] {
    const HANDLE file =
        ::CreateFileW(WideFromUtf8(dir.File("race é.json")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (int part = 0; part < 5; ++part) {
      DWORD written = 0;
      ::WriteFile(file, "{}\r\n", 4, &written, nullptr);
      ::Sleep(100);  // a writer that takes its time
    }
    closing = true;
    ::CloseHandle(file);
    dir.Write("notes.txt", "not watched");
  });
  const std::optional<std::vector<std::string>> changed = watch.WaitForChange(50);
  const bool closed_before = closing;
  writer.join();
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(*changed, std::vector<std::string>{"race é.json"});
  EXPECT_TRUE(closed_before);
}

}  // namespace
}  // namespace qm
