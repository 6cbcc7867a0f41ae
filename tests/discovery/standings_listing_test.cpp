#include "discovery/standings_listing.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/files.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using testing::ScratchDir;

struct ListingCase {
  std::vector<std::string> disk_names;
  std::vector<std::string> shown;  // ListStandingsFiles(500)
};

TEST(StandingsListing, ListsStandingsFilesWithUniqueShortNames) {
  const ListingCase cases[] = {
      // Sorted byte by byte, no extension, any case of the extension.
      {{"RACE2.STN", "RACE10.STN", "race1.stn", "NOTES.TXT", "STN", "RACE3.STNX"},
       {"RACE1", "RACE10", "RACE2"}},
#ifndef _WIN32
      // Names Windows cannot hold: apart by case alone, or with a control
      // character. The name already in upper case keeps it; the other gets
      // an alias.
      {{"race1.stn", "RACE1.STN", "Race1.Stn"}, {"RACE1", "RACE1~1", "RACE1~2"}},
      {{"tab\t.stn", "x.y.stn"}, {"TAB_~1", "XY~1"}},
#endif
      // Too long, or holding bytes a short name cannot show.
      {{"Championship.stn", "Champion Final.STN", "RACE12345.STN", "a,b.stn", "x.y.stn",
        "caf\xc3\xa9.stn", ".stn"},
       {"A_B~1", "CAF__~1", "CHAMPI~1", "CHAMPI~2", "RACE12~1", "XY~1", "_~1"}},
      // An alias never takes a name that a file has of its own.
      {{"CHAMPI~1.STN", "CHAMPIONSHIP.STN", "CHAMPIONS.STN"}, {"CHAMPI~1", "CHAMPI~2", "CHAMPI~3"}},
  };
  for (const ListingCase& c : cases) {
    ScratchDir dir;
    for (const std::string& name : c.disk_names) dir.Write(name, name);
    DataFiles files(dir.path(), &StandingsFiles());
    EXPECT_EQ(ListStandingsFiles(files, 500), c.shown) << c.disk_names[0];
  }
}

TEST(StandingsListing, OpeningAShownNameOpensItsFile) {
  ScratchDir dir;
  const std::vector<std::string> disk_names = {
#ifndef _WIN32
      "race1.stn",  // beside RACE1.STN where names differ by case
#endif
      "RACE1.STN", "Championship.stn", "a,b.stn", "WEEK 02.STN"};
  for (const std::string& name : disk_names) dir.Write(name, name);
  DataFiles files(dir.path(), &StandingsFiles());
  std::set<std::string> read;
  for (const std::string& shown : ListStandingsFiles(files, 500)) {
    EXPECT_LE(shown.size(), 8u);
    read.insert(files.ReadUsersFile(shown + ".STN"));
  }
  EXPECT_EQ(read, std::set<std::string>(disk_names.begin(), disk_names.end()));
  EXPECT_EQ(files.ReadUsersFile("RACE1.STN"), "RACE1.STN");
}

TEST(StandingsListing, AliasesPastNineShortenTheirStem) {
  ScratchDir dir;
  for (int i = 0; i < 11; ++i) dir.Write("LONGNAME" + std::to_string(i + 10) + ".STN", "x");
  DataFiles files(dir.path(), &StandingsFiles());
  const auto shown = ListStandingsFiles(files, 500);
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[0], "LONGNA~1");
  EXPECT_EQ(shown[8], "LONGNA~9");
  EXPECT_EQ(shown[9], "LONGN~10");
  EXPECT_EQ(shown[10], "LONGN~11");
}

TEST(StandingsListing, ListingKeepsTheFirstNamesAndOnlyRegularFiles) {
  ScratchDir dir;
  for (const char* name : {"D.STN", "B.STN", "E.STN", "A.STN", "C.STN"}) dir.Write(name, "x");
  std::vector<std::string> listed = {"A", "B", "C", "D", "E"};
  std::filesystem::create_directory(dir.File("AA.STN"));
#ifndef _WIN32
  // Links and a named pipe, which the tests make on POSIX systems only.
  std::filesystem::create_symlink(dir.File("AA.STN"), dir.File("AB.STN"));  // to a folder
  std::filesystem::create_symlink(dir.File("missing"), dir.File("AC.STN"));
  ASSERT_EQ(::mkfifo((dir.File("AD.STN")).c_str(), 0644), 0);
  std::filesystem::create_symlink(dir.File("E.STN"), dir.File("F.STN"));
  listed.emplace_back("F");  // a link to a file counts
#endif
  // A huge file is listed without being read. Past 4 GiB, whose size needs
  // more than 32 bits; no larger, since the Windows C library will not grow a
  // file past the disk's free space, sparse or not.
  dir.Write("HUGE.STN", "");
  std::filesystem::resize_file(dir.File("HUGE.STN"), (std::uintmax_t{1} << 32) + 1);
  listed.emplace_back("HUGE");
  DataFiles files(dir.path(), &StandingsFiles());
  EXPECT_EQ(ListStandingsFiles(files, 500), listed);
  EXPECT_EQ(ListStandingsFiles(files, 3), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace qm
