// `quillmark report` around its files: the title it takes from its folder,
// what it says on stderr and writes on stdout, the modes of the files it
// replaces, and the temporary files it leaves behind when it is stopped.
#include <gtest/gtest.h>

#include <filesystem>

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
  for (const std::string& folder : std::vector<std::string>{".", "./", "sub/..", "sub/deeper/../..", "../" + name + "/.", dir.path() + "/sub/.."}) {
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

}  // namespace
}  // namespace qm::testing
