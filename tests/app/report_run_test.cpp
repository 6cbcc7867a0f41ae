// `quillmark report` around its files: the title it takes from its folder,
// what it says on stderr and writes on stdout, the modes of the files it
// replaces, and the temporary files it leaves behind when it is stopped.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "bench/generated_season.h"
#include "tests/app/season_dir.h"
#include "tests/support/file_size_limit.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

using Outcome = SeasonDir::Outcome;

std::string OneRace() { return StandingsFile({{1, 1, "Avery Ashgrove", 200, 10}}); }

// The heading of the season page: the title of the season.
std::string PageHeading(const SeasonDir& dir, const std::string& page) {
  const std::string html = dir.Read(page);
  const size_t from = html.find("<h1>");
  if (from == std::string::npos) return {};
  return html.substr(from + 4, html.find("</h1>", from) - from - 4);
}

TEST(ReportRun, TitleIsTheFoldersOwnNameHoweverTheFolderIsGiven) {
  SeasonDir dir;
  dir.Write("WEEK01.STN", OneRace());
  fs::create_directories(dir.File("sub/deeper"));
  const std::string name = fs::path(dir.path()).filename();
  for (const std::string& folder : std::vector<std::string>{
           ".", "./", "sub/..", "sub/deeper/../..", "../" + name + "/.", dir.path() + "/sub/.."}) {
    SCOPED_TRACE(folder);
    fs::remove_all(dir.File("out"));
    const Outcome run = dir.Run("report -f html -o out -C '" + folder + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PageHeading(dir, "out/season.html"), name);
  }
}

TEST(ReportRun, MoreStandingsFilesThanOfferedAreSaidOnStderrAsTheWindowSaysIt) {
  SeasonDir dir;
  // A driver of each race and short races, so that no total passes its limit.
  for (int i = 1; i <= 501; ++i) {
    dir.Write("R" + std::to_string(i) + ".STN",
              StandingsFile({{1, 1, "Driver " + std::to_string(i), 10, 1}}));
  }
  const Outcome run = dir.Run("report -f json -o out");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "quillmark: 501 standings files found; only the first 500 are offered\n");
}

TEST(ReportRun, FileListOnAFullStandardOutputFails) {
  SeasonDir dir;
  dir.Write("WEEK01.STN", OneRace());
  // The standard output is a file already as long as files may grow, so
  // nothing more fits in it; the report's own files are far smaller.
  constexpr size_t kLimit = 256 << 10;
  dir.Write("full.txt", std::string(kLimit, 'x'));
  const FileSizeLimit limit(kLimit);
  int status = -1;
  Shell("cd '" + dir.path() + "' && : | '" + QM_BINARY +
            "' report -v -f txt,json -o out >>full.txt 2>err.txt",
        &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(dir.Read("err.txt"), "quillmark: cannot write to standard output\n");
  EXPECT_TRUE(dir.Exists("out/season.json"));
}

// The names of the folder that have the form of the temporary files.
std::set<std::string> TemporaryFiles(const SeasonDir& dir, const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.File(folder))) {
    const std::string name = entry.path().filename();
    if (name.starts_with("~QM")) names.insert(name);
  }
  return names;
}

// A season whose report takes long enough to write that it can be stopped
// while its files are held under temporary names, in season/; out/ is empty.
void WriteLargeSeason(const SeasonDir& dir) {
  fs::create_directories(dir.File("season"));
  fs::create_directories(dir.File("out"));
  bench::WriteSeason(dir.File("season"), 500, 43, 500);
}
const std::vector<std::string> kEveryFormat = {
    "report", "-C", "season", "-o", "out", "-f", "txt,csv,json,html,xlsx"};

// Starts the report of the large season and sends `signal` as soon as its
// first temporary file is there; returns the run's wait status, or none
// when the run had ended before the signal reached it.
std::optional<int> StopWhileWriting(const SeasonDir& dir, int signal) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0 || ::inotify_add_watch(watch, dir.File("out").c_str(), IN_CREATE) < 0) return {};
  const pid_t run = dir.Start(kEveryFormat);
  int status = 0;
  for (bool made = false; !made;) {
    pollfd event{watch, POLLIN, 0};
    if (::poll(&event, 1, 100) <= 0) {
      if (::waitpid(run, &status, WNOHANG) == run) break;
      continue;
    }
    alignas(inotify_event) char buffer[4096];
    const ssize_t size = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < size;) {
      const auto* created = reinterpret_cast<const inotify_event*>(buffer + at);
      made |= created->len > 0 && std::string_view(created->name).starts_with("~QM");
      at += static_cast<ssize_t>(sizeof(inotify_event) + created->len);
    }
    if (made) {
      ::kill(run, signal);
      ::waitpid(run, &status, 0);
    }
  }
  ::close(watch);
  if (WIFEXITED(status)) return {};
  return status;
}

TEST(ReportRun, AStopSignalRemovesTheTemporaryFilesAndEndsTheRunAsTheSignalDoes) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    SeasonDir dir;
    WriteLargeSeason(dir);
    std::optional<int> ended;
    for (int attempt = 0; attempt < 5 && !ended; ++attempt) ended = StopWhileWriting(dir, signal);
    if (!ended) GTEST_SKIP() << "each run was over before the signal reached it";
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == signal) << *ended;
    EXPECT_EQ(TemporaryFiles(dir, "out"), std::set<std::string>{});
  }
}

// A file that may not grow (ulimit -f) fails as on a full disk: a message,
// status 1, nothing written and no temporary file.
TEST(ReportRun, AFileSizeLimitFailsTheRunWithoutTemporaryFiles) {
  SeasonDir dir;
  WriteLargeSeason(dir);
  std::string command = "cd '" + dir.path() + "' && (ulimit -f 200 && exec '" + QM_BINARY + "'";
  for (const std::string& arg : kEveryFormat) command += " " + arg;
  int status = -1;
  Shell(command + ") 2>err.txt", &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(dir.Read("err.txt").find(": File too large\n"), std::string::npos)
      << dir.Read("err.txt");
  EXPECT_EQ(TemporaryFiles(dir, "out"), std::set<std::string>{});
  EXPECT_FALSE(dir.Exists("out/POINTS.TXT"));
}

// Those of a process that no longer runs go; those of a running one and
// other names stay.
TEST(ReportRun, StaleTemporaryFilesOfTheOutputFolderAreRemovedAtTheStart) {
  SeasonDir dir;
  dir.Write("WEEK01.STN", OneRace());
  fs::create_directories(dir.File("out"));
  const std::string running = "~QM" + std::to_string(::getpid()) + "_1.TMP";
  for (const std::string& name :
       {std::string("~QM999999999_1.TMP"), running, std::string("~QMnotes.TMP")}) {
    dir.Write("out/" + name, "left behind");
  }
  ASSERT_EQ(dir.Run("report -f json -o out").status, 0);
  EXPECT_EQ(TemporaryFiles(dir, "out"), (std::set<std::string>{"~QMnotes.TMP", running}));
}

}  // namespace
}  // namespace qm::testing
