// The listing among links, a named pipe and a huge file, which the tests make
// through POSIX calls.
#include "discovery/standings_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using testing::ScratchDir;

TEST(StandingsListing, ListingKeepsTheFirstNamesAndOnlyRegularFiles) {
  ScratchDir dir;
  for (const char* name : {"D.STN", "B.STN", "E.STN", "A.STN", "C.STN"}) dir.Write(name, "x");
  std::filesystem::create_directory(dir.File("AA.STN"));
  std::filesystem::create_symlink(dir.File("AA.STN"), dir.File("AB.STN"));  // to a folder
  std::filesystem::create_symlink(dir.File("missing"), dir.File("AC.STN"));
  ASSERT_EQ(::mkfifo((dir.File("AD.STN")).c_str(), 0644), 0);
  std::filesystem::create_symlink(dir.File("E.STN"), dir.File("F.STN"));  // a link to a file counts
  {
    // A huge file is listed without being read.
    const int fd = ::open((dir.File("HUGE.STN")).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 36), 0);
    ::close(fd);
  }
  DataFiles files(dir.path(), &StandingsFiles());
  EXPECT_EQ(ListStandingsFiles(files, 500),
            (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "HUGE"}));
  EXPECT_EQ(ListStandingsFiles(files, 3), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace qm
