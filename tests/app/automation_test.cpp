// Whole runs of the program under the automation mode: the file selection
// screen, the clean-up, the error trap's screens and the exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "base/gcc12_restrict.h"
#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"
#include "tests/support/file_size_limit.h"

namespace qm::testing {
namespace {

// Pads the number to two digits, so 5 gives "R05" and 70 gives "R70". Text order and number order
// then agree for 1..99, which lets the paging test expect the k-th name on the k-th button.
std::string ThreeNames(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "R%02d", i);
  return name;
}

// A valid race won by `winner`.
std::string Race(const std::string& winner = "Avery Ashgrove") {
  // The winner starts second and the other driver starts first, so finishing and starting order
  // differ and a mix-up of the two columns would change the result.
  return StandingsFile({{1, 2, winner, 200, 150}, {2, 1, "Brook Brackenridge", 200, 50}});
}

// Cells of file button k (1..64) of the selection screen.
GridText FileCaption(int k, const std::string& name) {
  // Eight buttons stand in a row, ten columns apart, and the rows are two lines apart. Button 1 is
  // at row 4, column 2; button 9 starts the next row at row 6, column 2; button 64 is at row 18,
  // column 72.
  return {4 + 2 * ((k - 1) / 8), 2 + 10 * ((k - 1) % 8), name};
}

// The captions every selection screen shares, plus the two paging buttons when asked for. Callers
// pass the flags for the page they expect: the first of several pages has Next without Previous,
// and a single page has neither.
std::vector<GridText> SelectionCaptions(bool previous, bool next) {
  std::vector<GridText> texts = {{2, 29, "Quillmark"},    {20, 8, "Select Page"},
                                 {20, 63, "Select  All"}, {21, 8, "Erase  Page"},
                                 {21, 64, "Erase All"},   {23, 6, "Calculate Points"},
                                 {23, 66, "Exit"}};
  if (previous) texts.push_back({20, 30, "Previous"});
  if (next) texts.push_back({20, 45, "Next"});
  return texts;
}

// A page holds 64 buttons, so 70 files need two pages. The script photographs the first page, the
// second, and the first again after going back.
TEST(Automation, SelectionScreenPagesThroughSeventyFiles) {
  SeasonDir dir;
  for (int i = 1; i <= 70; ++i) dir.Write(ThreeNames(i) + ".STN", Race());
  std::string script = "grid first.grid\n";
  script += kNextPage;
  script += "grid second.grid\n";
  script += kPreviousPage;
  script += "grid back.grid\n";
  script += kSelectionExit;
  ASSERT_EQ(dir.RunScript(script), 0);

  std::vector<GridText> first = SelectionCaptions(false, true);
  for (int k = 1; k <= 64; ++k) first.push_back(FileCaption(k, ThreeNames(k)));
  EXPECT_EQ(dir.GridLines("first.grid"), ExpectedGrid(first));
  // Going back has to give exactly the first screen again, so a caption left over from the second
  // page, such as Previous, would fail here.
  EXPECT_EQ(dir.GridLines("back.grid"), ExpectedGrid(first));

  std::vector<GridText> second = SelectionCaptions(true, false);
  // Numbering goes on across pages while the buttons start again at 1: button 1 shows R65 and
  // button 6 shows R70. ExpectedGrid gets no text for the other 58 buttons.
  for (int k = 1; k <= 6; ++k) second.push_back(FileCaption(k, ThreeNames(64 + k)));
  EXPECT_EQ(dir.GridLines("second.grid"), ExpectedGrid(second));
}

TEST(Automation, MoreThanFiveHundredStandingsFilesAreSaidOnceOnStderr) {
  SeasonDir dir;
  for (int i = 1; i <= 501; ++i) dir.Write("R" + std::to_string(i) + ".STN", Race());
  // A file is chosen and calculated first, because the way back to a fresh selection runs through
  // the results. The folder is then searched again with the same 501 files in it.
  std::string script = ClickFile(1);
  script += kCalculate;
  script += kNewFiles;  // a second scan
  script += "grid fresh.grid\n";
  script += kSelectionExit;
  std::string errors;
  ASSERT_EQ(dir.RunScript(script, &errors), 0);
  // Compares the whole of stderr, so a second copy of the line from the second scan would fail the
  // test.
  EXPECT_EQ(errors, "quillmark: 501 standings files found; only the first 500 are offered\n");
  // Index 3 is row 4 and offset 1 is column 2, where FileCaption puts button 1. The two blanks
  // after R1 tell it from R10 or R100, which begin the same way.
  EXPECT_EQ(dir.GridLines("fresh.grid").at(3).substr(1, 4), "R1  ");
}

TEST(Automation, ExitRemovesTheTemporaryFilesOnly) {
  SeasonDir dir;
  dir.Write("R01.STN", Race());
  // The names sit on both sides of the rule: RACE500.TXT is the last race file that goes, matching
  // the limit of 500 offered files, while RACE501.TXT has to stay.
  for (const char* name : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "RACE7.TXT", "RACE500.TXT",
                           "RACE501.TXT", "POINTS.TXT", "TEMP.TXT"}) {
    dir.Write(name, "x\r\n");
  }
  std::string script = kSelectionExit;
  script += "grid done.grid\n";  // never reached: the clean-up does not poll
  ASSERT_EQ(dir.RunScript(script), 0);
  for (const char* name : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "RACE7.TXT", "RACE500.TXT"}) {
    EXPECT_FALSE(dir.Exists(name)) << name;
  }
  for (const char* name : {"RACE501.TXT", "POINTS.TXT", "TEMP.TXT", "R01.STN"}) {
    EXPECT_TRUE(dir.Exists(name)) << name;
  }
}

// A read-only file system refuses to remove even a name that is not there;
// only a working file that is there and cannot go is an error. The folder is
// made read-only by a mount of the process's own, which needs user
// namespaces.
TEST(Automation, ExitOnAReadOnlyFolderFailsOnlyForAWorkingFileLeftThere) {
  struct Case {
    std::string name;
    std::vector<std::string> files;
    int status;
  };
  const std::vector<Case> cases = {{"no working file", {"R01.STN"}, 0},
                                   {"a working file left", {"R01.STN", "RACE3.TXT"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeasonDir dir;
    std::filesystem::create_directories(dir.File("season"));
    std::filesystem::create_directories(dir.File("read-only"));
    for (const std::string& file : c.files) dir.Write("season/" + file, Race());
    dir.Write("exit.script", kSelectionExit);
    // The bind comes first and the remount then makes that second view read-only. Files are
    // written through "season" beforehand, since "read-only" shows the same files but refuses
    // changes once mounted.
    const std::string mount = "mount --bind season read-only && mount -o remount,bind,ro read-only";
    // A trial of the mount alone, so that a machine without user namespaces skips the test instead
    // of failing it. The mount ends with the namespace of this shell, so the real run below has to
    // make it again.
    if (!Runs("cd '" + dir.path() + "' && unshare -rm sh -c '" + mount + "'")) {
      GTEST_SKIP() << "no read-only mount of our own (unshare -rm)";
    }
    // Neither case expects -1, so a status that was not filled in cannot pass for a result.
    int status = -1;
    // The program changes into the folder after the mount, because a shell already standing there
    // would still be in the directory underneath. The script is reached through ".." and the
    // output files are opened by the outer shell, so neither needs to write to the read-only
    // folder.
    Shell("cd '" + dir.path() + "' && : | unshare -rm sh -c '" + mount + " && cd read-only && \"" +
              QM_BINARY + "\" --script ../exit.script' >out.txt 2>err.txt",
          &status);
    EXPECT_EQ(status, c.status) << dir.Read("err.txt");
  }
}

TEST(Automation, NoStandingsFilesLeavesTheMessagesBehindTheScreen) {
  SeasonDir dir;
  std::string script = kCalculate;  // ignored: nothing chosen
  script += kSelectAll;             // changes nothing; the redraw does not clear
  script += "grid empty.grid\n";
  script += kSelectionExit;
  ASSERT_EQ(dir.RunScript(script), 0);
  std::vector<GridText> texts = SelectionCaptions(false, false);
  texts.push_back({9, 18, "Searching for Standings files..."});
  texts.push_back({15, 28, "No *.STN files were found."});
  EXPECT_EQ(dir.GridLines("empty.grid"), ExpectedGrid(texts));
}

// One win is worth 175 + 10 = 185. After 177 races the total is 32745, still within 32766; the
// 178th makes it 32930. The overflow therefore comes at the very last race, and one file fewer
// would not cause it.
TEST(Automation, PointsPastTheLimitShowTheWarningThenAFreshSelection) {
  SeasonDir dir;
  // 178 wins of 175 points and 10 bonus pass 32766 on the last race.
  for (int i = 1; i <= 178; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "W%03d.STN", i);
    dir.Write(name, StandingsFile({{1, 1, "Avery Ashgrove", 1, 1}}));
  }
  std::string script = kSelectAll;
  script += kCalculate;
  // The key step answers the warning. The grid after it shows where the program goes next, which
  // has to be the selection screen and not the end of the run.
  script += "grid warning.grid\nkey A\ngrid fresh.grid\n";
  script += kSelectionExit;
  ASSERT_EQ(dir.RunScript(script), 0);
  EXPECT_EQ(dir.GridLines("warning.grid"),
            ExpectedGrid({{6, 37, "WARNING"},
                          {8, 19, "An overflow error occured.  This is caused by"},
                          {9, 19, "having too many files selected.  There is a"},
                          {10, 19, "limit of 32766 for any record in a catagory."},
                          {12, 19, "Please select fewer files to gather points from."},
                          {15, 25, "Press any key to continue . . ."}}));
  // The folder still holds 178 files, more than the 64 of a page, so the fresh screen shows Next
  // but not Previous.
  std::vector<GridText> fresh = SelectionCaptions(false, true);
  for (int k = 1; k <= 64; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "W%03d", k);
    fresh.push_back(FileCaption(k, name));
  }
  EXPECT_EQ(dir.GridLines("fresh.grid"), ExpectedGrid(fresh));
}

TEST(Automation, ChosenFileRemovedBeforeCalculateEndsOnTheErrorScreen) {
  SeasonDir dir;
  dir.Write("R01.STN", Race());
  dir.Write("R02.STN", Race());
  // The chosen.grid file tells the test that R02 is selected, and the sleep of three seconds
  // leaves time to remove it before the click on Calculate. Without the sleep the program could
  // read the file first.
  std::string script =
      ClickFile(2) + "grid chosen.grid\nsleep 3000\n" + kCalculate + "grid error.grid\nkey A\n";
  // The script has to run beside this thread. With a deferred launch it would start at run.get(),
  // and the wait below would last until its deadline without seeing chosen.grid.
  auto run = std::async(std::launch::async, [&] { return dir.RunScript(script); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!dir.Exists("chosen.grid") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::filesystem::remove(dir.File("R02.STN"));
  // Waits for the program to end before its grids are read. The status is 1 because the run
  // finishes on the error screen.
  ASSERT_EQ(run.get(), 1);
  EXPECT_EQ(
      dir.GridLines("error.grid"),
      ExpectedGrid({{2, 1, "Error# = 53 "},
                    {4, 1, "Please report this bug by sending e-mail to:"},
                    {6, 1, "maintainer@example.org"},
                    {9, 1, "Please include what you were trying to do when this error occured."},
                    {14, 1, "Press any key to continue . . ."}}));
  EXPECT_TRUE(dir.Exists("HISTORY.TXT"));  // no clean-up after the error screen
}

TEST(Automation, FilesWithoutTheHeadingReturnToAFreshSelection) {
  SeasonDir dir;
  // The file has its four lines, so it is not error 62. Its fourth line has five blanks between
  // Str and Driver where kStandingsHeading has six, so the heading is not found and the file does
  // not count as a race.
  dir.Write("BAD.STN", "one\r\ntwo\r\nthree\r\nFin Str     Driver\r\n");
  std::string script = ClickFile(1) + kCalculate + "grid fresh.grid\n" + kSelectionExit;
  ASSERT_EQ(dir.RunScript(script), 0);
  std::vector<GridText> fresh = SelectionCaptions(false, false);
  fresh.push_back(FileCaption(1, "BAD"));
  EXPECT_EQ(dir.GridLines("fresh.grid"), ExpectedGrid(fresh));
}

TEST(Automation, AScriptEndingWhileAnErrorWaitsEndsAsTheErrorScreenWithItsLineOnStderr) {
  SeasonDir dir;
  dir.Write("SHORT.STN", "one line\r\n");
  std::string errors;
  // No key step follows, so the script runs out while the error waits. The status is 1, as for an
  // error, and not the 3 of a script that runs out on the selection screen.
  EXPECT_EQ(dir.RunScript(ClickFile(1) + kCalculate, &errors), 1);
  EXPECT_EQ(errors, "quillmark: Error# 62 (input past end of file) reading SHORT.STN in " +
                        dir.path() + "\n");

  SeasonDir overflow;
  for (int i = 1; i <= 178; ++i) {  // passes the points limit, as above
    char name[16];
    std::snprintf(name, sizeof name, "W%03d.STN", i);
    overflow.Write(name, StandingsFile({{1, 1, "Avery Ashgrove", 1, 1}}));
  }
  // Here the script stops at the overflow warning, without the key that would lead back to a fresh
  // selection. The run then ends as an error too, and the detail names the 178th race, where the
  // total passes the limit.
  EXPECT_EQ(overflow.RunScript(std::string(kSelectAll) + kCalculate, &errors), 1);
  EXPECT_EQ(errors, "quillmark: Error# 6 (overflow) points limit, reading RACE178.TXT in " +
                        overflow.path() + "\n");
}

TEST(Automation, ErrorScreensNameTheFileAndFolderOnStderr) {
  SeasonDir dir;
  dir.Write("R01.STN", Race());
  std::filesystem::create_directory(dir.File("HISTORY.TXT"));  // cannot be replaced
  std::string errors;
  // Unlike the test above, a key closes the error screen here, and the line on stderr is expected
  // all the same.
  EXPECT_EQ(dir.RunScript(ClickFile(1) + kCalculate + "key A\n", &errors), 1);
  EXPECT_EQ(errors, "quillmark: Error# 75 (path/file access error) writing HISTORY.TXT in " +
                        dir.path() + "\n");
}

TEST(Automation, ASecondInstanceInTheSameFolderIsRefusedAndTouchesNothing) {
  SeasonDir dir;
  dir.Write("R01.STN", Race());
  dir.Write("HISTORY.TXT", "the first instance's\r\n");
  // Stands in for the first instance by locking the folder itself. The lock lasts as long as this
  // descriptor, so it stays open until the refused run is over; O_CLOEXEC keeps the started
  // program from inheriting it.
  const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::string errors;
  EXPECT_EQ(dir.RunScript("grid refused.grid\n" + std::string(kSelectionExit), &errors), 1);
  ::close(held);
  EXPECT_EQ(errors, "quillmark: Another Quillmark is working in this folder.\n");
  // The normal exit would have removed HISTORY.TXT, so finding it unchanged shows that the refused
  // instance did not run the clean-up in a folder another one is using.
  EXPECT_EQ(dir.Read("HISTORY.TXT"), "the first instance's\r\n");
  EXPECT_FALSE(dir.Exists("refused.grid"));  // the message takes no input
}

TEST(Automation, AStaleTemporaryFileIsRemovedAtTheStartAndTheCleanUp) {
  SeasonDir dir;
  dir.Write("R01.STN", Race());
  dir.Write("~QM999999999_1.TMP", "left by a killed save");
  std::string script = "grid start.grid\n";
  script += kSelectionExit;
  ASSERT_EQ(dir.RunScript(script), 0);
  EXPECT_FALSE(dir.Exists("~QM999999999_1.TMP"));
}

// Starts `script`, which writes `marker` and then waits (sleeps, unless
// `waiting` gives other steps), sends `signal` once the marker is there and
// returns the run's exit status. A run still going `within` after the signal
// is ended and counts as ended by it (-1).
int StopOnceWritten(const SeasonDir& dir, const std::string& script, const std::string& marker,
                    int signal, const std::string& waiting = "sleep 60000\nidle 1\n",
                    std::chrono::seconds within = std::chrono::seconds(60)) {
  const pid_t run = dir.StartScript(script + "grid " + marker + "\n" + waiting);
  // A failed start must not reach the kill below: a process number of 0 would signal the test's
  // own group, and -1 every process it may signal.
  if (run <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Gives up after a minute and sends the signal anyway, so a missing marker does not hang the
  // test. A caller that depends on the marker has to check for it.
  while (!dir.Exists(marker) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(run, signal);
  // Counted from the signal, so the time the script took to reach the marker does not use up
  // `within`.
  const auto stop_deadline = std::chrono::steady_clock::now() + within;
  int status = 0;
  // With WNOHANG the call returns 0 while the program is still running, which lets the loop watch
  // the deadline. Once it has ended, the same call collects it and fills in the status.
  while (::waitpid(run, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > stop_deadline) {
      ::kill(run, SIGKILL);
      SeasonDir::WaitForExit(run);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A program killed by the signal itself has no exit status and gives -1, so it cannot be taken
  // for one that caught the signal and left with 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Automation, AStopSignalEndsTheRunThroughTheCleanUp) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    SeasonDir dir;
    dir.Write("R01.STN", Race());
    dir.Write("R02.STN", Race("Brook Brackenridge"));
    EXPECT_EQ(StopOnceWritten(dir, std::string(kSelectAll) + kCalculate, "results.grid", signal),
              0);
    // Shows that the calculation was over when the signal came. Otherwise the missing working
    // files below could mean that they had not been written yet.
    EXPECT_TRUE(dir.Exists("results.grid"));
    for (const char* name : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "RACE2.TXT"}) {
      EXPECT_FALSE(dir.Exists(name)) << name;
    }
  }
}

// The longest hold and idle keep the program busy for half a minute; a stop
// ends them at once, so a run still going seconds after it has not seen it.
TEST(Automation, AStopSignalEndsALongHoldOrIdleThroughTheCleanUp) {
  for (const char* waiting : {"idle 2147483647\n", "hold 0 0 1 2147483647\n"}) {
    SCOPED_TRACE(waiting);
    SeasonDir dir;
    dir.Write("R01.STN", Race());
    EXPECT_EQ(StopOnceWritten(dir, std::string(kSelectAll) + kCalculate, "results.grid", SIGTERM,
                              waiting, std::chrono::seconds(10)),
              0);
    EXPECT_FALSE(dir.Exists("HISTORY.TXT"));
  }
}

TEST(Automation, AStopSignalEndsTheErrorScreenAsAKeyWould) {
  SeasonDir dir;
  dir.Write("SHORT.STN", "one line\r\n");
  // The marker is itself a picture of the error screen, so it both times the signal and supplies
  // the text checked below. Status 1 is the one a key press gives there.
  EXPECT_EQ(StopOnceWritten(dir, ClickFile(1) + kCalculate, "error.grid", SIGTERM), 1);
  EXPECT_EQ(dir.GridLines("error.grid").at(1).substr(0, 12), "Error# = 62 ");
}

QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3, in both tests
TEST(Automation, ExitStatusesOfUsageAndScripts) {
  SeasonDir dir;
  std::string errors;
  EXPECT_EQ(dir.RunScript("idle 2\n"), 3);  // the script runs out on the selection screen
  EXPECT_EQ(dir.RunScript("# comment\n\nclick 1 2 3 4 5\n", &errors), 2);
  EXPECT_NE(errors.find(":3:"), std::string::npos) << errors;
  // A grid step whose file cannot be written is a bad line too, found when it runs.
  EXPECT_EQ(dir.RunScript("idle 1\ngrid no-such-dir/screen.grid\nidle 1\n", &errors), 2);
  EXPECT_NE(errors.find(":2:"), std::string::npos) << errors;
  auto exit_status = [&](const std::string& args) { return dir.Run(args).status; };
  // In turn: a folder as the script, a script that is not there, an unknown option, a short form
  // that is not accepted, two options together, and an option without its value.
  for (const char* usage :
       {"--script /", "--script no-such.script", "--bogus", "-h", "--help --version", "--script"}) {
    EXPECT_EQ(exit_status(usage), 2) << usage;
  }
  EXPECT_EQ(exit_status("--version"), 0);
  EXPECT_EQ(exit_status("--help"), 0);
}

TEST(Automation, HelpAndVersionOnAFullStandardOutputFail) {
  SeasonDir dir;
  // Not a byte fits in the output files, as on a full disk.
  const FileSizeLimit limit(0);
  // Both options give 0 in the test above. Here their text cannot be written, and that has to show
  // in the exit status.
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(dir.Run(option).status, 1) << option;
  }
}
QM_FALSE_RESTRICT_END

}  // namespace
}  // namespace qm::testing
