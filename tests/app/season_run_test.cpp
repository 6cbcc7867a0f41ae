// A whole season run under the automation mode: choose every race, calculate,
// save every view and the whole season, start again with New Files, leave.
// The reports are compared byte for byte with what the season must give.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"
#include "tests/support/crlf_lines.h"

namespace qm::testing {
namespace {

// Two races. Avery leads the most laps in both (bonus 10 twice); Brook leads
// some laps in both (5 twice); Cody starts once and drops out.
void WriteSeason(const SeasonDir& dir) {
  dir.Write("R01.STN", StandingsFile({{1, 2, "Avery Ashgrove", 200, 150},
                                      {2, 1, "Brook Brackenridge", 200, 50}}));
  dir.Write("R02.STN", StandingsFile({{1, 1, "Brook Brackenridge", 200, 70},
                                      {2, 3, "Avery Ashgrove", 200, 130},
                                      {3, 2, "Cody Cranmore", 150, 0, "Engine"}}));
}

std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

const std::string kStartsHeading = Padded("", 20) + "Driver" + Padded("", 20) + "Starts    Percent";
const std::string kDashes16 = Padded("", 16) + std::string(47, '-');

std::string StartsRow(const std::string& name, const std::string& starts,
                      const std::string& percent) {
  return Padded("", 16) + Padded(name, 28) + Padded("", 3) + starts + Padded("", 7) + percent;
}
std::vector<std::string> StartsRows() {
  return {StartsRow("Avery Ashgrove", "  2", "100.00"),
          StartsRow("Brook Brackenridge", "  2", "100.00"),
          StartsRow("Cody Cranmore", "  1", " 50.00")};
}

std::string PointsRow(const std::string& pos, const std::string& name,
                      const std::vector<std::string>& numbers) {
  std::string row = "   " + pos + ". " + Padded(name, 24) + " ";
  const char* gaps[] = {"   ", "   ", "   ", "  ", ""};
  for (size_t i = 0; i < numbers.size(); ++i) row += numbers[i] + gaps[i];
  return row;
}

// Save Selected on each of the twelve list views, then Save All, New Files and
// Exit.
const std::string kScript = std::string(kSelectAll) + kCalculate + SaveEveryList() + kNewFiles +
                            "grid fresh.grid\n" + kSelectionExit;

TEST(SeasonRun, SavesEveryReportAndCleansUp) {
  SeasonDir dir;
  WriteSeason(dir);
  ASSERT_EQ(dir.RunScript(kScript), 0);

  EXPECT_EQ(
      dir.Read("POINTS.TXT"),
      CrLfLines(
          {Padded("", 41) + "Bonus   Total   Behind   To",
           "   Pos        Driver             Points  Points  Points  Leader  Next",
           "   " + std::string(66, '-'),
           PointsRow("  1", "Avery Ashgrove", {"  345", "   20", "  365", "    0", "    0"}),
           PointsRow("  2", "Brook Brackenridge", {"  345", "   10", "  355", "   10", "   10"}),
           PointsRow("  3", "Cody Cranmore", {"  165", "    0", "  165", "  200", "  190"})}));

  std::vector<std::string> starts = {Padded("", 32) + "Total Races: 2 ", "", kStartsHeading,
                                     kDashes16};
  for (const std::string& row : StartsRows()) starts.push_back(row);
  EXPECT_EQ(dir.Read("STARTS.TXT"), CrLfLines(starts));

  const char* reports[] = {"POINTS.TXT",   "AVSTART.TXT",  "AVFINISH.TXT", "STARTS.TXT",
                           "POLES.TXT",    "WINS.TXT",     "DNFS.TXT",     "BPOINTS.TXT",
                           "LAPS_RUN.TXT", "LAPS_LED.TXT", "TOP5S.TXT",    "TOP10S.TXT",
                           "SUMMARY.TXT"};
  for (const char* report : reports) {
    const std::string bytes = dir.Read(report);
    ASSERT_GE(bytes.size(), 2u) << report;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << report;
    size_t bare_line_feeds = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++bare_line_feeds;
    }
    EXPECT_EQ(bare_line_feeds, 0u) << report;
  }
  // The summary holds the starts section: two empty lines, then the report's
  // heading and rows.
  std::vector<std::string> section = {"", "", kStartsHeading, kDashes16};
  for (const std::string& row : StartsRows()) section.push_back(row);
  EXPECT_NE(dir.Read("SUMMARY.TXT").find(CrLfLines(section)), std::string::npos);

  // New Files led to a fresh selection: both races offered, none chosen.
  std::vector<std::string> fresh = dir.GridLines("fresh.grid");
  EXPECT_EQ(fresh[3].substr(1, 3), "R01");
  EXPECT_EQ(fresh[3].substr(11, 3), "R02");

  for (const char* temporary : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "RACE2.TXT"}) {
    EXPECT_FALSE(dir.Exists(temporary)) << temporary;
  }
}

TEST(SeasonRun, KeepsTheUsersFilesThatShareANameInAnotherCase) {
  SeasonDir dir;
  WriteSeason(dir);
  const char* users[] = {"history.txt", "Season.txt", "race1.txt", "points.txt", "summary.txt"};
  for (const char* name : users) dir.Write(name, "the user's own\n");
  ASSERT_EQ(dir.RunScript(kScript), 0);
  for (const char* name : users) EXPECT_EQ(dir.Read(name), "the user's own\n") << name;
  EXPECT_TRUE(dir.Exists("POINTS.TXT"));
  EXPECT_TRUE(dir.Exists("SUMMARY.TXT"));
}

// What another program may have left under the name of a file the run
// writes: links out of the folder, or a pipe that would block an open.
enum class Planted { kSymlink, kHardLink, kDanglingLink, kFifo };

TEST(SeasonRun, WritesOverLinksAndPipesUnderItsNamesWithoutTouchingTheirTargets) {
  const char* names[] = {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT",
                         "RACE2.TXT",   "POINTS.TXT", "SUMMARY.TXT"};
  for (Planted kind :
       {Planted::kSymlink, Planted::kHardLink, Planted::kDanglingLink, Planted::kFifo}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SeasonDir dir, outside;
    WriteSeason(dir);
    outside.Write("victim", "precious");
    for (const char* name : names) {
      const std::string target = outside.File(kind == Planted::kDanglingLink ? name : "victim");
      const std::string planted = dir.File(name);
      const int made = kind == Planted::kHardLink ? ::link(target.c_str(), planted.c_str())
                       : kind == Planted::kFifo   ? ::mkfifo(planted.c_str(), 0644)
                                                  : ::symlink(target.c_str(), planted.c_str());
      ASSERT_EQ(made, 0) << name;
    }
    ASSERT_EQ(dir.RunScript(kScript), 0);
    EXPECT_EQ(outside.Read("victim"), "precious");
    for (const char* name : names) {
      EXPECT_FALSE(outside.Exists(name)) << name;
      const std::filesystem::path path = dir.File(name);
      const bool report = std::string(name) == "POINTS.TXT" || std::string(name) == "SUMMARY.TXT";
      EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)), report)
          << name;
      EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), report) << name;
    }
  }
}

TEST(SeasonRun, KeepsWorkingInItsFolderWhenTheFolderIsRenamed) {
  SeasonDir dir;
  WriteSeason(dir);
  const std::string renamed = dir.path() + ".renamed";
  // Stops after the calculation until the folder has moved.
  const std::string script = std::string(kSelectAll) + kCalculate +
                             "grid calculated.grid\nsleep 1500\n" + SaveEveryList() + kNewFiles +
                             kSelectionExit;
  const pid_t run = dir.StartScript(script);
  ASSERT_GT(run, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!dir.Exists("calculated.grid") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::filesystem::rename(dir.path(), renamed);
  std::filesystem::create_directory(dir.path());  // a new folder at the old path
  EXPECT_EQ(SeasonDir::WaitForExit(run), 0);

  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  for (const char* report : {"POINTS.TXT", "SUMMARY.TXT"}) {
    EXPECT_TRUE(std::filesystem::exists(renamed + "/" + report)) << report;
  }
  for (const char* working : {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT", "RACE2.TXT"}) {
    EXPECT_FALSE(std::filesystem::exists(renamed + "/" + working)) << working;
  }
  std::filesystem::remove_all(renamed);
}

}  // namespace
}  // namespace qm::testing
