/*
 * Checks DataFiles and the errno mapping against a real POSIX file system. The DataFiles tests set
 * up a scratch directory behind the class's back, call the class, then compare the names and bytes
 * left on disk, so a result that looks right but leaves a stray file still fails. Two ways of
 * writing run through the tests: Create, whose partial output stays when the writer is abandoned,
 * and CreateReplacing, Replacements and ReplaceTogether, which leave the old content until
 * everything is ready. Failures are compared as error codes through ErrorCodeOf, with kNoError for
 * a call that gets through.
 */
#include "files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "base/run_error.h"
#include "tests/support/error_code.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using testing::ErrorCodeOf;
using testing::FileSizeLimit;
using testing::kNoError;
using testing::ScratchDir;

// Several errno values share one code: a spent quota (EDQUOT) gives 61 just as a full disk
// (ENOSPC) does, and a read-only file system gives 70 like a refused permission.
TEST(ErrorCodeFromErrno, MapsTheSystemErrors) {
  const std::pair<int, int> cases[] = {
      {ENOENT, 53},       {ENOSPC, 61}, {EDQUOT, 61}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},        {EMFILE, 67}, {ENFILE, 67}, {EIO, 57},    {ENOTDIR, 76},
      {ENAMETOOLONG, 64}, {EISDIR, 75}, {EBUSY, 75},  {ENOMEM, 7},  {EPROTO, 57},
  };
  for (const auto& [err, code] : cases) EXPECT_EQ(ErrorCodeFromErrno(err), code) << err;
}

TEST(DataFiles, MatchesStandingsNamesWithoutRegardToCaseAndItsOwnNamesExactly) {
  ScratchDir dir;
  dir.Write("week01.stn", "lower");
  // This name and the next can exist side by side only where the file system tells case apart.
  // Elsewhere the second Write would land in the first file and the two ReadAll calls below could
  // not differ.
  dir.Write("HISTORY.TXT", "upper");
  dir.Write("history.txt", "lower");
  DataFiles files(dir.path());

  EXPECT_EQ(files.ReadUsersFile("WEEK01.STN"), "lower");
  EXPECT_EQ(files.ReadUsersFile("week01.stn"), "lower");
  EXPECT_EQ(files.ReadAll("HISTORY.TXT"), "upper");
  EXPECT_EQ(files.ReadAll("history.txt"), "lower");
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("History.Txt"); }), kFileNotFound);
  // ReadUsersFile found week01.stn under this very spelling, but ReadAll wants the name letter for
  // letter.
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("WEEK01.STN"); }), kFileNotFound);
  EXPECT_FALSE(files.Exists("Week01.Stn"));
}

TEST(DataFiles, TheUsersFilesOfAnotherCaseAreNeverTouched) {
  ScratchDir dir;
  dir.Write("season.txt", "the user's");
  dir.Write("race1.txt", "the user's");
  DataFiles files(dir.path());

  // A lookup that ignored case would pick season.txt here and overwrite it. Instead a second file
  // appears beside it.
  auto out = files.Create("SEASON.TXT");
  out->Write("new\r\n");
  out->Close();
  out->Close();  // a second Close does nothing
  out->Write("ignored");
  // Only race1.txt exists, so this finds nothing to remove and stays silent, while Remove on the
  // same name reports the missing file.
  files.RemoveIfExists("RACE1.TXT");
  EXPECT_EQ(ErrorCodeOf([&] { files.Remove("RACE1.TXT"); }), kFileNotFound);

  EXPECT_EQ(dir.Names(), (std::set<std::string>{"season.txt", "race1.txt", "SEASON.TXT"}));
  EXPECT_EQ(dir.Read("SEASON.TXT"), "new\r\n");
  EXPECT_EQ(dir.Read("season.txt"), "the user's");
}

TEST(DataFiles, MissingFilesAndBadNames) {
  ScratchDir dir;
  DataFiles files(dir.path());
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("RACE1.TXT"); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { files.Remove("RACE1.TXT"); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { files.RemoveIfExists("RACE1.TXT"); }), kNoError);
  EXPECT_FALSE(files.Exists("RACE1.TXT"));

  // Names are bare names: nothing outside the data directory is reached.
  dir.Write("VICTIM.TXT", "x");
  // The name is checked before the file is looked for: RemoveIfExists, which accepts a missing
  // file, still refuses these. The list covers a step upwards, an absolute path, a nested path,
  // the two directory entries and the empty name.
  for (const std::string name : {"../VICTIM.TXT", "/etc/passwd", "a/b", "..", ".", ""}) {
    EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll(name); }), kBadFileName) << name;
    EXPECT_EQ(ErrorCodeOf([&] { files.Create(name); }), kBadFileName) << name;
    EXPECT_EQ(ErrorCodeOf([&] { files.RemoveIfExists(name); }), kBadFileName) << name;
  }
  // The explicit length keeps the NUL inside the string. Passed on as a C string it would end
  // there, and the system would see the different name "A".
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll(std::string("A\0B", 3)); }), kBadFileName);
  EXPECT_EQ(dir.Read("VICTIM.TXT"), "x");

  // The object is built inside the lambda, so the code is caught whether the constructor or the
  // listing throws. A missing folder and a plain file in the folder's place give different codes.
  EXPECT_EQ(ErrorCodeOf([&] { DataFiles(dir.File("gone")).ListShownFiles(); }), kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] { DataFiles(dir.File("VICTIM.TXT")).ListShownFiles(); }),
            kPathNotFound);
}

TEST(DataFiles, ReadsNoDirectoryOrPipeAsAFile) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("SUB.TXT"));
  // An ordinary blocking open of a FIFO for reading waits until some process opens it for writing.
  // None does here, so a reader that opened it that way would stall the test instead of failing an
  // expectation.
  ASSERT_EQ(::mkfifo((dir.File("PIPE.TXT")).c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir.File("PIPE.STN")).c_str(), 0644), 0);
  DataFiles files(dir.path());
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("SUB.TXT"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll("PIPE.TXT"); }), kPathFileAccessError);  // no hang
  EXPECT_EQ(ErrorCodeOf([&] { files.ReadUsersFile("PIPE.STN"); }), kPathFileAccessError);
}

// What may lie under the name of a file the program writes, pointing out of
// the folder where it can.
enum class Planted { kSymlink, kHardLink, kDanglingLink, kFifo };

// The file "victim" must already exist in the outside folder, because a hard link cannot be made
// to a missing file. Both folders must also lie on the same file system.
void Plant(Planted kind, const ScratchDir& dir, const std::string& name,
           const ScratchDir& outside) {
  const std::string victim = outside.File("victim");
  switch (kind) {
    case Planted::kSymlink:
      std::filesystem::create_symlink(victim, dir.File(name));
      break;
    case Planted::kHardLink:
      std::filesystem::create_hard_link(victim, dir.File(name));
      break;
    case Planted::kDanglingLink:
      // The target is never created. A write that followed the link would make the file "created"
      // outside, and the test looks for exactly that.
      std::filesystem::create_symlink(outside.File("created"), dir.File(name));
      break;
    case Planted::kFifo:
      // A failed ASSERT returns from this function only; the calling test records the failure and
      // carries on.
      ASSERT_EQ(::mkfifo((dir.File(name)).c_str(), 0644), 0);
      break;
  }
}

TEST(DataFiles, WritesReplaceWhateverLiesUnderTheNameAndNeverWriteThroughIt) {
  for (const char* name : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "POINTS.TXT"}) {
    for (Planted kind :
         {Planted::kSymlink, Planted::kHardLink, Planted::kDanglingLink, Planted::kFifo}) {
      for (bool report : {false, true}) {
        SCOPED_TRACE(std::string(name) + " kind " + std::to_string(static_cast<int>(kind)) +
                     (report ? " report" : " working file"));
        // Fresh folders for each of the 32 rounds (4 names, 4 kinds, 2 ways of writing) keep one
        // round's leftovers from deciding the next.
        ScratchDir dir, outside;
        outside.Write("victim", "precious");
        Plant(kind, dir, name, outside);
        DataFiles files(dir.path());

        // A hard link is a regular file like any other, so its type gives no ground to refuse the
        // read. Only the other three kinds are expected to fail.
        if (kind != Planted::kHardLink) {
          // Reading it as the program's own file is refused, without a hang.
          EXPECT_EQ(ErrorCodeOf([&] { files.ReadAll(name); }), kPathFileAccessError);
        }
        auto out = report ? files.CreateReplacing(name) : files.Create(name);
        out->Write("data\r\n");
        out->Close();

        EXPECT_EQ(outside.Read("victim"), "precious");
        EXPECT_FALSE(std::filesystem::exists(outside.File("created")));
        // symlink_status looks at the name itself. Following the link instead would let a symlink
        // to the victim pass as a regular file.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File(name))));
        EXPECT_EQ(files.ReadAll(name), "data\r\n");
        files.Remove(name);
        // An empty folder shows that Remove took the new file away and that neither way of writing
        // left a temporary file behind.
        EXPECT_EQ(dir.Names(), std::set<std::string>{});
      }
    }
  }
}

TEST(DataFiles, AnUnfinishedWorkingFileKeepsWhatWasWrittenAndAReportKeepsItsOldContent) {
  ScratchDir dir;
  dir.Write("SEASON.TXT", "old");
  dir.Write("SUMMARY.TXT", "old");
  DataFiles files(dir.path());
  {
    auto working = files.Create("SEASON.TXT");
    working->Write(std::string(70000, 'x'));  // past the buffer: on the disk
    // These 14 bytes are lost: destroying the writer without Close does not flush the buffer, so
    // the file ends at exactly 70000 bytes.
    working->Write("still buffered");
    auto report = files.CreateReplacing("SUMMARY.TXT");
    // This is also past the buffer, but the bytes go to a temporary file, so SUMMARY.TXT keeps
    // "old" and the temporary file is gone after the block.
    report->Write(std::string(100000, 'x'));
  }  // both abandoned, as when the error trap takes over
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"SEASON.TXT", "SUMMARY.TXT"}));
  EXPECT_EQ(dir.Read("SEASON.TXT"), std::string(70000, 'x'));
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "old");
}

TEST(DataFiles, KeepsWorkingInTheFolderItOpenedWhenItIsRenamed) {
  ScratchDir parent;
  const std::string old_path = parent.File("season");
  std::filesystem::create_directory(old_path);
  // The object has to hold on to the folder itself, not its path. If each call looked the path up
  // again, the writes below would land in the new empty folder.
  DataFiles files(old_path);
  std::filesystem::rename(old_path, parent.File("renamed"));
  std::filesystem::create_directory(old_path);  // a new folder at the old path

  auto out = files.Create("HISTORY.TXT");
  out->Write("WEEK01.STN\r\n");
  out->Close();
  EXPECT_EQ(files.ReadAll("HISTORY.TXT"), "WEEK01.STN\r\n");
  EXPECT_TRUE(std::filesystem::exists(parent.File("renamed/HISTORY.TXT")));
  EXPECT_TRUE(std::filesystem::is_empty(old_path));
  files.Remove("HISTORY.TXT");
  EXPECT_TRUE(std::filesystem::is_empty(parent.File("renamed")));
}

TEST(DataFiles, OneLockPerFolder) {
  ScratchDir dir;
  // Held by pointer so that it can be destroyed while the second object is still alive.
  auto first = std::make_unique<DataFiles>(dir.path());
  DataFiles second(dir.path());
  ASSERT_TRUE(first->LockFolder());
  // Both objects are in one process, so the lock must belong to the object. A POSIX record lock
  // belongs to the process and would be granted twice.
  EXPECT_FALSE(second.LockFolder());
  // Destroying the holder is what releases the lock.
  first.reset();
  EXPECT_TRUE(second.LockFolder());
  EXPECT_EQ(dir.Names(), std::set<std::string>{});  // the lock leaves no file
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the flushing of output buffers that the child inherited from
  // the test program. The parent then waits for the child, since an ended child that nobody has
  // waited for still holds its process number.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(DataFiles, RemovesOnlyTheStaleTemporaryFilesOfItsOwnPattern) {
  ScratchDir dir;
  const std::string own = std::to_string(::getpid());
  const std::string ended = std::to_string(EndedProcess());
  // The parent process stands in for another running instance, whose temporary files must stay.
  const std::string running = std::to_string(::getppid());
  // With 4242 as the ended process, ~QM4242_7.TMP matches the pattern. The near misses are lower
  // case, no number after the underscore, no process number, a letter in its place, and a further
  // extension.
  for (const std::string& name : std::vector<std::string>{
           "~QM" + own + "_1.TMP", "~QM" + ended + "_7.TMP", "~QM" + running + "_2.TMP",
           "~qm" + ended + "_1.tmp", "~QM" + ended + "_.TMP", "~QM_1.TMP", "~QMx_1.TMP",
           "~QM" + ended + "_1.TMP.bak", "WEEK01.STN"}) {
    dir.Write(name, "x");
  }
  DataFiles(dir.path()).RemoveStaleTemporaryFiles();
  // Seven of the nine names stay. Gone are the ended process's well-formed name and the one with
  // this process's own number.
  EXPECT_EQ(dir.Names(),
            (std::set<std::string>{"~QM" + running + "_2.TMP", "~qm" + ended + "_1.tmp",
                                   "~QM" + ended + "_.TMP", "~QM_1.TMP", "~QMx_1.TMP",
                                   "~QM" + ended + "_1.TMP.bak", "WEEK01.STN"}));
}

TEST(DataFiles, CreatesFilesWithTheUmaskApplied) {
  ScratchDir dir;
  DataFiles files(dir.path());
  // The mask belongs to the whole process, so it is put back before the assertions below, which
  // may leave the test early. A new file's 0666 without the bits of 027 gives the expected 0640.
  const mode_t old_mask = ::umask(027);
  files.Create("A.TXT")->Close();
  auto replacing = files.CreateReplacing("B.TXT");
  replacing->Close();
  ::umask(old_mask);
  for (const char* name : {"A.TXT", "B.TXT"}) {
    struct stat st;
    ASSERT_EQ(::stat((dir.File(name)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
  }
}

// A file rewritten through a temporary file keeps the permissions of the
// one it replaces, whatever the umask gives a new file.
TEST(DataFiles, AReplacedFileKeepsItsPermissions) {
  ScratchDir dir;
  DataFiles files(dir.path());
  const std::pair<std::string, std::function<void(const std::string&)>> ways[] = {
      {"Create", [&](const std::string& name) { files.Create(name)->Close(); }},
      {"CreateReplacing", [&](const std::string& name) { files.CreateReplacing(name)->Close(); }},
      {"ReplaceTogether",
       [&](const std::string& name) {
         files.ReplaceTogether({{name, "new"}});
       }},
  };
  for (const auto& [way, write] : ways) {
    // 0750 carries execute bits that a newly made data file would not get, so it can only come
    // from the old file.
    for (const mode_t mode : {0600u, 0644u, 0750u}) {
      // The mode is printed in decimal: 0600 appears as 384, 0644 as 420 and 0750 as 488.
      SCOPED_TRACE(way + " " + std::to_string(mode));
      dir.Write("OLD.TXT", "old");
      ASSERT_EQ(::chmod(dir.File("OLD.TXT").c_str(), mode), 0);
      write("OLD.TXT");
      struct stat st;
      ASSERT_EQ(::stat(dir.File("OLD.TXT").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, mode);
    }
  }
}

TEST(DataFiles, CreateReplacingSwapsInTheNewContentOnlyOnClose) {
  ScratchDir dir;
  dir.Write("SUMMARY.TXT", "old");
  DataFiles files(dir.path());

  auto out = files.CreateReplacing("SUMMARY.TXT");
  out->Write("new content");
  // Read while the writer is still open, so the new content must not be visible under the name
  // yet.
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "old");
  out->Close();
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SUMMARY.TXT"});
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "new content");

  // Abandoned without Close (the error trap took over): nothing changes.
  files.CreateReplacing("SUMMARY.TXT")->Write("half");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SUMMARY.TXT"});
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "new content");
}

TEST(DataFiles, AFullDiskFailsAtWriteOrClose) {
  ScratchDir dir;
  DataFiles files(dir.path());
  // The limit plays the full disk: a file cannot grow past 4096 bytes while this object is in
  // scope.
  FileSizeLimit limit(4096);

  auto small = files.Create("RACE1.TXT");
  // 8000 bytes exceed the limit but not the buffer, so the failure surfaces only when Close
  // flushes.
  small->Write(std::string(8000, 'x'));  // still in the buffer
  EXPECT_EQ(ErrorCodeOf([&] { small->Close(); }), kDiskFull);

  auto large = files.Create("RACE2.TXT");
  EXPECT_EQ(ErrorCodeOf([&] { large->Write(std::string(1 << 20, 'x')); }), kDiskFull);
  EXPECT_EQ(ErrorCodeOf([&] { large->Close(); }), kNoError);  // already reported
  // What reached the disk stays, as with a file written in place.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"RACE1.TXT", "RACE2.TXT"}));
}

TEST(DataFiles, CreateReplacingThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  ScratchDir dir;
  dir.Write("SUMMARY.TXT", "old");
  DataFiles files(dir.path());
  FileSizeLimit limit(4096);

  auto at_write = files.CreateReplacing("SUMMARY.TXT");
  EXPECT_EQ(ErrorCodeOf([&] { at_write->Write(std::string(1 << 20, 'x')); }), kDiskFull);
  // The writer still exists here, so the failed Write itself has to remove the temporary file, not
  // the destructor.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SUMMARY.TXT"});

  auto at_close = files.CreateReplacing("SUMMARY.TXT");
  at_close->Write(std::string(8000, 'x'));  // still in the buffer
  EXPECT_EQ(ErrorCodeOf([&] { at_close->Close(); }), kDiskFull);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"SUMMARY.TXT"});
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "old");
}

TEST(DataFiles, ReplaceTogetherReplacesEveryFileOrNone) {
  ScratchDir dir;
  dir.Write("POINTS.TXT", "old");
  DataFiles files(dir.path());
  // season.json does not exist yet: a name without an old file is simply created.
  files.ReplaceTogether({{"POINTS.TXT", "new"}, {"season.json", "{}"}});
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"POINTS.TXT", "season.json"}));
  EXPECT_EQ(dir.Read("POINTS.TXT"), "new");

  // A directory under the last name, or a disk too full for the last file:
  // the first keeps its old content and no temporary file is left.
  std::filesystem::create_directory(dir.File("SUMMARY.TXT"));
  EXPECT_EQ(ErrorCodeOf([&] {
              files.ReplaceTogether({{"POINTS.TXT", "x"}, {"SUMMARY.TXT", "y"}});
            }),
            kPathFileAccessError);
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(
        ErrorCodeOf([&] {
          // The single byte for POINTS.TXT fits under the limit and the 8000 for season.json do
          // not, so the failure comes after the first file could be prepared.
          files.ReplaceTogether({{"POINTS.TXT", "x"}, {"season.json", std::string(8000, 'x')}});
        }),
        kDiskFull);
  }
  // Staged, then dropped when a later file cannot be made: nothing changes.
  EXPECT_EQ(ErrorCodeOf([&] {
              // The exception destroys this object before TakeNames is called, which must discard
              // the staged file.
              DataFiles::Replacements replacements(files);
              replacements.Stage({"POINTS.TXT", "x"});
              throw RunError(kDeviceIoError, "rendering the next file");
            }),
            kDeviceIoError);
  // SUMMARY.TXT is still the directory made above; the failed replacement did not remove it.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"POINTS.TXT", "SUMMARY.TXT", "season.json"}));
  EXPECT_EQ(dir.Read("POINTS.TXT"), "new");
  EXPECT_EQ(dir.Read("season.json"), "{}");
}

}  // namespace
}  // namespace qm
