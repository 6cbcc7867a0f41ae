// A report file saved onto a failing disk, which a limit on the process's
// file size stands for (POSIX only).
#include "reports/report_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/run_error.h"
#include "tests/reports/season_fixture.h"
#include "tests/support/file_size_limit.h"

namespace qm {
namespace {

using testing::DataDir;
using testing::FileSizeLimit;

TEST(ViewReportTest, FailedSaveKeepsTheOldReportAndLeavesNoPartialFile) {
  DataDir dir;
  dir.Write("POINTS.TXT", "old report\r\n");
  dir.Write("SUMMARY.TXT", "old summary\r\n");
  SeasonTable table;
  table.total_races = 1;
  // Forty rows make both reports outgrow the limit set below: a standings row is 69 characters and
  // a line end, so the rows alone take 40 * 71 = 2840 bytes.
  for (int i = 0; i < 40; ++i) {
    table.rows.push_back({.driver_name = "driver " + std::to_string(i),
                          .starts = 1,
                          .points = static_cast<int16_t>(i)});
  }
  dir.WriteSeason(table);
  const DataFiles files(dir.path());
  {
    // Only the saves run under the limit; the season file, which the summary is built from, is
    // written before it starts.
    FileSizeLimit limit(1000);
    EXPECT_THROW(SaveViewReport(files, 1, table.rows, {1, 0, 5}), RunError);
    EXPECT_THROW(SaveSummaryReport(files, {5}), RunError);
  }
  EXPECT_EQ(dir.Read("POINTS.TXT"), "old report\r\n");
  EXPECT_EQ(dir.Read("SUMMARY.TXT"), "old summary\r\n");
  // The exact set of names shows that no half-written file stays behind under another name.
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"POINTS.TXT", "SEASON.TXT", "SUMMARY.TXT"}));
}
}  // namespace
}  // namespace qm
