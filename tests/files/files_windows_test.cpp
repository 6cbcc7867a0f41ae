// The Windows file layer's own promises, where they differ from Linux: no
// write through a link, the lock file, names compared as Windows compares
// them, UTF-16 paths.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/files.h"
#include "files/files_platform.h"
#include "files/temporary_files.h"
#include "files/wide_text.h"
#include "tests/support/error_code.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using testing::ErrorCodeOf;
using testing::ScratchDir;

std::wstring Wide(const std::string& path) { return WideFromUtf8(path); }

// Writes a whole file in one go. The Close matters: a report dropped without it leaves the old
// file in place.
void Write(const DataFiles& files, const std::string& name, const std::string& bytes,
           bool report = false) {
  auto file = report ? files.CreateReplacing(name) : files.Create(name);
  file->Write(bytes);
  file->Close();
}

TEST(WindowsFiles, WorkingFilesCreateNewOrReplaceAndNeverWriteThroughAHardLink) {
  ScratchDir dir;
  DataFiles files(dir.path());
  // CR LF goes out once: the file is written as the bytes stand.
  Write(files, "HISTORY.TXT", "one\r\n");
  EXPECT_EQ(dir.Read("HISTORY.TXT"), "one\r\n");

  dir.Write("KEEP.TXT", "kept");
  // CreateHardLinkW fails when the new name is taken, so the file written above has to go first.
  ASSERT_TRUE(::DeleteFileW(Wide(dir.File("HISTORY.TXT")).c_str()));
  if (!::CreateHardLinkW(Wide(dir.File("HISTORY.TXT")).c_str(), Wide(dir.File("KEEP.TXT")).c_str(),
                         nullptr)) {
    GTEST_SKIP() << "this file system makes no hard links";
  }
  // Both names now share one content, and writing in place would change KEEP.TXT too. This write
  // has to put a new file under the name, which parts the two. The next then replaces an ordinary
  // file the report way.
  Write(files, "HISTORY.TXT", "two\r\n");
  Write(files, "HISTORY.TXT", "three\r\n", true);
  EXPECT_EQ(dir.Read("HISTORY.TXT"), "three\r\n");
  EXPECT_EQ(dir.Read("KEEP.TXT"), "kept");
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"HISTORY.TXT", "KEEP.TXT"}));
}

TEST(WindowsFiles, AReportLeftUnfinishedLeavesTheOldFileAndNoTemporaryFile) {
  ScratchDir dir;
  dir.Write("SEASON.TXT", "old");
  DataFiles files(dir.path());
  {
    auto file = files.CreateReplacing("SEASON.TXT");
    file->Write("new");
  }
  EXPECT_EQ(dir.Read("SEASON.TXT"), "old");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SEASON.TXT"});

  DataFiles::Replacements together(files);
  together.Stage({"SEASON.TXT", "new"});
  together.Stage({"SEASON.CSV", "a,b\r\n"});
  // Staging only prepares the files; this call puts them under their names. SEASON.CSV had no old
  // file and is created.
  together.TakeNames();
  EXPECT_EQ(dir.Read("SEASON.TXT"), "new");
  EXPECT_EQ(dir.Read("SEASON.CSV"), "a,b\r\n");
}

// Wine makes no reparse points (its links are the host's symbolic links),
// so the check of the kind of reparse point stands on its own here.
TEST(WindowsFiles, OnlyReparsePointsThatStandForAnotherNameAreLinks) {
  struct Case {
    DWORD attributes;
    DWORD tag;
    bool link;
  };
  // The tag counts only when the reparse attribute is set, hence the second row. Symbolic links
  // and mount points lead to another name, while cloud and deduplicated files are reparse points
  // that still hold their own content.
  const Case cases[] = {
      {FILE_ATTRIBUTE_NORMAL, 0, false},
      {FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_SYMLINK, false},  // no reparse point at all
      {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
      {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, true},
      {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_CLOUD_6, false},  // a cloud file's content
      {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNameSurrogate(c.attributes, c.tag), c.link) << c.attributes << " " << c.tag;
  }
}

// A link of either kind keeps its target; a reparse point is also refused as
// the program's own file to read. Skipped where no link can be made (Windows
// without developer mode or the right to make one).
TEST(WindowsFiles, ALinkUnderAWorkingFilesNameIsReplacedNotWrittenThrough) {
  ScratchDir dir;
  dir.Write("TARGET.TXT", "target");
  const std::wstring link = Wide(dir.File("RACE01.TXT"));
  if (!::CreateSymbolicLinkW(link.c_str(), Wide(dir.File("TARGET.TXT")).c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no symbolic link can be made here (error " << ::GetLastError() << ")";
  }
  // This call describes the link itself and not its target, so the reparse attribute shows whether
  // the system sees a link here.
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "the link was not made (Wine)";
  DataFiles files(dir.path());
  EXPECT_EQ(files.ReadUsersFile("RACE01.TXT"), "target");  // a user's link is followed
  // Where the link appears without the attribute, nothing marks it as a link, and a refusal by
  // ReadAll is not expected.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("RACE01.TXT"); }), kPathFileAccessError);
  }
  Write(files, "RACE01.TXT", "race");
  EXPECT_EQ(dir.Read("TARGET.TXT"), "target");
  // The read that a reparse point was refused now succeeds, because the name holds an ordinary
  // file.
  EXPECT_EQ(files.ReadAll("RACE01.TXT"), "race");
}

TEST(WindowsFiles, OneInstancePerFolderAndTheLockLeavesNoFile) {
  ScratchDir dir;
  {
    DataFiles first(dir.path());
    // The same folder spelled with a trailing separator: the lock must go by the folder and not by
    // the text of its path.
    DataFiles second(dir.path() + "\\");
    ASSERT_TRUE(first.LockFolder());
    EXPECT_FALSE(second.LockFolder());
    EXPECT_TRUE(first.ListOtherFiles().empty());  // the lock file is not the user's
  }
  // Both objects are gone here, and the lock file with them. The lock can then be taken afresh
  // below.
  EXPECT_TRUE(dir.Names().empty());
  DataFiles again(dir.path());
  EXPECT_TRUE(again.LockFolder());
}

TEST(WindowsFiles, NamesCompareAsWindowsComparesThem) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Case is folded letter by letter, beyond ASCII too: é matches É and Ω matches ω. A single ß
  // never matches the two letters SS.
  const Case cases[] = {
      {"week01.stn", "WEEK01.STN", true},  {"Saison été.toml", "SAISON ÉTÉ.TOML", true},
      {"Ωmega.json", "ωMEGA.JSON", true},  {"straße.stn", "STRASSE.STN", false},
      {"week01.stn", "week02.stn", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;

  ScratchDir dir;
  dir.Write("Été.STN", "standings");
  DataFiles files(dir.path());
  EXPECT_EQ(files.ReadUsersFile("éTÉ.stn"), "standings");
}

TEST(WindowsFiles, SeasonFoldersWithNonAsciiNamesAndEitherSeparator) {
  ScratchDir dir;
  const std::string season = dir.path() + "/Saison 2026 été 雪";
  // Neither the season folder nor exports exists yet, so the missing levels above web have to be
  // made as well.
  DataFiles::CreateFolders(season + "/exports/web");
  DataFiles files(season);
  Write(files, "Résultats.txt", "ok\r\n");
  // The exports folder lies beside the file but is not listed.
  EXPECT_EQ(files.ListOtherFiles(), std::vector<std::string>{"Résultats.txt"});
  EXPECT_EQ(files.ReadAll("Résultats.txt"), "ok\r\n");

  const std::string real = files.RealDir();
  // The folder was opened with a forward slash before its last part, and the real path comes back
  // with a backslash.
  EXPECT_TRUE(real.ends_with("\\Saison 2026 été 雪")) << real;
  EXPECT_EQ(DataFiles::AbsolutePath(season + "/"), DataFiles::AbsolutePath(real));
  // Going into exports and back out leads to the season folder again, so a comparison of the path
  // texts would call these two different.
  DataFiles other(real + "\\exports\\..");
  EXPECT_TRUE(files.IsSameFolder(other));
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("exports"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorCodeOf([&] { Write(files, "exports", "a file"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("missing.txt"); }), kFileNotFound);
  // On NTFS a colon after a file name selects another data stream of that file, so it cannot be
  // part of a bare name.
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("a:stream"); }), kBadFileName);
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("exports\\web"); }), kBadFileName);
}

TEST(WindowsFiles, ALibraryWritesByNarrowPathIntoATemporaryFileGoneAfterwards) {
  std::string given;
  const std::string bytes = DataFiles::BytesWrittenBy([&](const std::string& path) {
    // The path is copied out so that the test can check, after the call, that the file is gone.
    given = path;
    // Binary mode is needed: text mode would turn the "\n" into "\r\n" and write "PK\r\r\n". The
    // plain fopen also shows that the path works for a library that takes only narrow strings.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs("PK\r\n", file);
    std::fclose(file);
  });
  EXPECT_EQ(bytes, "PK\r\n");
  EXPECT_EQ(::GetFileAttributesA(given.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(WindowsFiles, StaleTemporaryFilesGoThoseOfLiveProcessesStay) {
  ScratchDir dir;
  const std::string mine = "~QM" + std::to_string(::GetCurrentProcessId()) + "_7.TMP";
  const std::string gone = "~QM4294967292_1.TMP";  // no process has this number
  DWORD processes[1024];
  DWORD size = 0;
  // The call returns the size in bytes, hence the division by sizeof(DWORD) in the loop below.
  ASSERT_TRUE(::EnumProcesses(processes, sizeof processes, &size));
  std::string live;
  for (DWORD i = 0; i < size / sizeof(DWORD) && live.empty(); ++i) {
    // Process 0 is the system's idle entry, and this process's own files are expected to go, so
    // neither can serve as the live stranger.
    if (processes[i] != 0 && processes[i] != ::GetCurrentProcessId()) {
      live = "~QM" + std::to_string(processes[i]) + "_1.TMP";
    }
  }
  for (const std::string& name : {mine, gone, live, std::string("~QMnote.TMP")}) {
    // The name stays empty if no other process was found; that part of the check is then left out.
    if (!name.empty()) dir.Write(name, "x");
  }
  DataFiles(dir.path()).RemoveStaleTemporaryFiles();
  // ~QMnote.TMP begins and ends like a temporary file but has no process number, so it must
  // survive.
  std::set<std::string> left = {"~QMnote.TMP"};
  if (!live.empty()) left.insert(live);
  EXPECT_EQ(dir.Names(), left);
}

}  // namespace
}  // namespace qm
