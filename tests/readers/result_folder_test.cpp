/*
 * Checks how a folder of result files becomes a list of named races, with a reason for whatever is
 * left out. ReadResultFolder takes files already in memory, or names with a callback that loads
 * each one; AssembleRaces takes files already parsed, which lets the grid and naming rules be
 * tested without any file format. Races that have no start positions of their own can get them
 * from a qualifying session, in the same file or in another file of the folder. NameDriversById
 * then works on the finished list, in its order.
 */
#include "readers/result_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/readers/reader_fixtures.h"

namespace qm {
namespace {

using testing::ReaderFixture;

std::vector<std::string> RaceNames(const FolderResults& folder) {
  std::vector<std::string> names;
  for (const FolderRace& race : folder.races) names.push_back(race.name);
  return names;
}

// The session is put in only where a single session was left out; for a whole file the line is
// just the file name and the reason.
std::vector<std::string> LeftOutLines(const FolderResults& folder) {
  std::vector<std::string> lines;
  for (const LeftOutResult& left : folder.left_out) {
    lines.push_back(left.file + (left.session.empty() ? "" : " " + left.session) + ": " +
                    left.reason);
  }
  return lines;
}

// Start places in finishing order, with 0 for a car that has none.
std::vector<int> Starts(const FolderRace& race) {
  std::vector<int> starts;
  for (const RaceRow& row : race.session.rows) starts.push_back(row.start_pos);
  return starts;
}

TEST(ResultFolder, NamesRacesByFileAndSessionAndLeavesOutRepeatsAndBadFiles) {
  const std::string heat_event = ReaderFixture("iracing/heat_event.json");
  const std::vector<FolderFile> files = {
      {"race_weekend.xml", ReaderFixture("rfactor2/race_weekend.xml")},
      {"iracing-result-52110.json", heat_event},
      {"week2-copy.json", heat_event},  // a copy holding the same races again
      {"eventresult.csv", ReaderFixture("iracing/old_event_result.csv")},
      {"broken.json", heat_event.substr(0, 300)},
      {"notes.txt", "nothing a sim writes"},
  };
  const FolderResults folder = ReadResultFolder(files);
  // A file with one race gives it the file's name alone; with several, the session name is added.
  // The order is not that of the input, as race_weekend.xml was given first and comes last, but
  // races of one file stay in the order they ran.
  EXPECT_EQ(RaceNames(folder), (std::vector<std::string>{
                                   "eventresult",
                                   "iracing-result-52110 HEAT 1",
                                   "iracing-result-52110 FEATURE",
                                   "race_weekend Race",
                                   "race_weekend Race2",
                               }));
  // A repeat is left out race by race, each line naming the race that was kept. The file cut to
  // 300 bytes is reported with its offset and does not stop the others.
  EXPECT_EQ(LeftOutLines(folder),
            (std::vector<std::string>{
                "broken.json: offset 300: the file ends early",
                "notes.txt: not a result file of a known sim",
                "week2-copy.json HEAT 1: the same race as iracing-result-52110 HEAT 1",
                "week2-copy.json FEATURE: the same race as iracing-result-52110 FEATURE",
            }));
  const FolderRace& feature = folder.races[2];
  EXPECT_EQ(feature.format, "iRacing JSON");
  EXPECT_EQ(feature.id_scope, "iracing");
  EXPECT_EQ(feature.session.name, "FEATURE");
  EXPECT_EQ(feature.session.rows.size(), 3u);
  EXPECT_EQ(feature.session.track, "Lime Rock Park - Classic");
  EXPECT_EQ(feature.session.started, "2024-03-09T19:00:00");
  // rFactor 2's second race has no grid and a race ran since the qualifying.
  EXPECT_EQ(Starts(folder.races[4]), (std::vector<int>{0, 0}));
}

// Files read one by one as their turn comes: one that cannot be read, or
// one past the size limit, is left out, refused, with its reason, and the
// rest go on.
TEST(ResultFolder, AFileThatCannotBeReadIsLeftOutWithItsReason) {
  const std::vector<std::string> names = {"locked.json", "huge.xml", "race_weekend.xml"};
  // The callback gets the index into the names, fills the bytes and returns the reason for a
  // failure; an empty string means the file was read.
  const FolderResults folder = ReadResultFolder(names, [](size_t at, std::string& bytes) {
    if (at == 0) return std::string("permission denied");
    // One byte past the limit, so the size alone has to get the file left out.
    bytes = at == 1 ? std::string(kMaxResultFileBytes + 1, ' ')
                    : ReaderFixture("rfactor2/race_weekend.xml");
    return std::string();
  });
  EXPECT_EQ(RaceNames(folder),
            (std::vector<std::string>{"race_weekend Race", "race_weekend Race2"}));
  EXPECT_EQ(LeftOutLines(folder), (std::vector<std::string>{"locked.json: permission denied",
                                                            "huge.xml: larger than 64 MB"}));
  EXPECT_TRUE(folder.left_out.at(0).refused);
  EXPECT_TRUE(folder.left_out.at(1).refused);
}

TEST(ResultFolder, TakesTheGridFromTheQualifyingBeforeTheRaceInTheSameFile) {
  // Each starting_position in the race is -1, so the places must come from the qualifying. It
  // finished Bo, Ann, Cy, which gives them 1, 2 and 3; the race finished Ann, Bo, Cy, Dee, so the
  // starts read 2, 1, 3, 0.
  const std::string file = R"({"start_time": "2024-03-09T19:00:00Z", "session_results": [
    {"simsession_number": -1, "simsession_type_name": "Open Qualifying", "simsession_name": "QUALIFY",
     "results": [
      {"cust_id": 2, "display_name": "Bo", "finish_position": 0, "laps_complete": 2, "best_lap_time": 600000},
      {"cust_id": 9, "display_name": "Ann", "finish_position": 1, "laps_complete": 2, "best_lap_time": 610000},
      {"display_name": "Cy", "finish_position": 2, "laps_complete": 2, "best_lap_time": 620000}]},
    {"simsession_number": 0, "simsession_type_name": "Race", "simsession_name": "RACE", "results": [
      {"cust_id": 1, "display_name": "Ann", "finish_position": 0, "starting_position": -1,
       "laps_complete": 3, "laps_lead": 3, "reason_out": "Running"},
      {"cust_id": 2, "display_name": "Bo Renamed", "finish_position": 1, "starting_position": -1,
       "laps_complete": 3, "laps_lead": 0, "reason_out": "Running"},
      {"cust_id": 3, "display_name": "Cy", "finish_position": 2, "starting_position": -1,
       "laps_complete": 3, "laps_lead": 0, "reason_out": "Running"},
      {"cust_id": 4, "display_name": "Dee", "finish_position": 3, "starting_position": -1,
       "laps_complete": 3, "laps_lead": 0, "reason_out": "Running"}]}]})";
  const FolderResults folder = ReadResultFolder(std::vector<FolderFile>{{"r.json", file}});
  ASSERT_EQ(folder.races.size(), 1u);
  EXPECT_EQ(folder.races[0].name, "r");
  // By id (Bo under a new name), else by name (Ann's id differs, Cy had
  // none); Dee did not qualify.
  EXPECT_EQ(Starts(folder.races[0]), (std::vector<int>{2, 1, 3, 0}));
}

// Builds a session whose rows are in the order of the names. The id is derived from the name, so a
// driver matches between a qualifying and a race made here by either one.
ResultSession Session(SessionKind kind, const std::string& track, const std::string& started,
                      const std::vector<std::string>& names) {
  ResultSession session;
  session.kind = kind;
  session.name = kind == SessionKind::kRace ? "RACE" : "QUALIFY";
  session.track = track;
  session.started = started;
  for (const std::string& name : names) {
    RaceRow row;
    row.driver_name = name;
    row.driver_id = "S" + name;
    // Taken before the row is added, so the first row has size 0 and gets place 1.
    row.finish_pos = static_cast<int16_t>(session.rows.size() + 1);
    session.rows.push_back(row);
  }
  return session;
}

// Setting grid_from_folder marks the file as one whose races may take their grid from another
// file.
NamedResultFile ServerFile(const std::string& name, ResultSession session) {
  return {name, ResultFile{.format = "server",
                           .id_scope = "steam",
                           .sessions = {std::move(session)},
                           .grid_from_folder = true}};
}

// Rows of one id in one sim take the name of its last race in scoring
// order; the same digits in another sim are another driver, and a row
// without an id keeps its name.
TEST(ResultFolder, DriversOfOneIdInOneSimTakeTheNameOfTheirLastRace) {
  const auto race = [](std::string_view id_scope, const std::vector<RaceRow>& rows) {
    ResultSession session;
    session.rows = rows;
    return FolderRace{"race", "race.json", "sim", id_scope, session};
  };
  const auto row = [](const std::string& id, const std::string& name) {
    RaceRow car;
    car.driver_id = id;
    car.driver_name = name;
    return car;
  };
  // The order of this list is the scoring order that decides which name is the last one.
  std::vector<FolderRace> races = {
      race("iracing", {row("7", "Ann Old"), row("", "Cy")}),
      race("raceroom", {row("7", "Bo")}),
      race("iracing", {row("7", "Ann New")}),
  };
  // Renames the rows in place: id 7 of iracing takes "Ann New" from the third race back into the
  // first, while id 7 of raceroom stays "Bo".
  NameDriversById(races);
  const auto names = [](const FolderRace& scored) {
    std::vector<std::string> shown;
    for (const RaceRow& car : scored.session.rows) shown.push_back(car.driver_name);
    return shown;
  };
  EXPECT_EQ(names(races[0]), (std::vector<std::string>{"Ann New", "Cy"}));
  EXPECT_EQ(names(races[1]), std::vector<std::string>{"Bo"});
  EXPECT_EQ(names(races[2]), std::vector<std::string>{"Ann New"});
}

TEST(ResultFolder, TakesTheGridFromTheFolderByTrackAndTime) {
  const auto qualifying = [](const std::string& name, const std::string& track,
                             const std::vector<std::string>& order) {
    // The session has no start time of its own, so the time can only come from the file name.
    return ServerFile(name, Session(SessionKind::kQualifying, track, "", order));
  };
  const auto race = [](const std::string& name, const std::string& track) {
    // The race always finishes Ann, Bo. Starts of 2, 1 therefore mean that the qualifying with Bo
    // in front was used, and 0, 0 that none was.
    return ServerFile(name, Session(SessionKind::kRace, track, "", {"Ann", "Bo"}));
  };
  // In the first case the race is at 21:30. The 21:40 qualifying is too late, the one at 21:20 is
  // on another track and the one at 21:00 is older, which leaves 21:10 with Bo first. In the third
  // case the race at 21:15 comes between, so the later race gets no grid; without time stamps
  // nothing tells which session came first.
  struct Case {
    const char* what;
    std::vector<NamedResultFile> files;
    std::vector<int> starts;  // of the last race
  } cases[] = {
      {"the latest qualifying of the track before the race",
       {qualifying("2019_3_2_21_0_QUALIFY.json", "monza", {"Ann", "Bo"}),
        qualifying("2019_3_2_21_10_QUALIFY.json", "monza", {"Bo", "Ann"}),
        qualifying("2019_3_2_21_20_QUALIFY.json", "spa", {"Ann", "Bo"}),
        qualifying("2019_3_2_21_40_QUALIFY.json", "monza", {"Ann", "Bo"}),
        race("2019_3_2_21_30_RACE.json", "monza")},
       {2, 1}},
      {"the other time stamp form",
       {qualifying("190302_210000_Q.json", "monza", {"Bo", "Ann"}),
        race("190302_213000_R.json", "monza")},
       {2, 1}},
      {"another race of the track between them",
       {qualifying("2019_3_2_21_10_QUALIFY.json", "monza", {"Bo", "Ann"}),
        race("2019_3_2_21_15_RACE.json", "monza"), race("2019_3_2_21_30_RACE.json", "monza")},
       {0, 0}},
      {"no time stamp",
       {qualifying("q.json", "monza", {"Bo", "Ann"}), race("r.json", "monza")},
       {0, 0}},
  };
  // Not const, because the files are moved out of the case.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FolderResults folder = AssembleRaces(std::move(c.files));
    ASSERT_FALSE(folder.races.empty());
    // Only the last race is compared; where a case has two, that is the later one.
    EXPECT_EQ(Starts(folder.races.back()), c.starts);
  }
}

TEST(ResultFolder, ListsQualifyingFilesAndKeepsNamesApartInAnyCase) {
  std::vector<NamedResultFile> files;
  files.push_back(ServerFile("q.json", Session(SessionKind::kQualifying, "monza", "", {"Ann"})));
  files.push_back(ServerFile("Race.json", Session(SessionKind::kRace, "monza", "", {"Ann"})));
  // Differs from the file before it only in case and extension, so both races would be called the
  // same when case is ignored, and the second gets a number. The two sessions are alike and have
  // no start time, yet neither is left out as a repeat.
  files.push_back(ServerFile("race.xml", Session(SessionKind::kRace, "monza", "", {"Ann"})));
  const FolderResults folder = AssembleRaces(std::move(files));
  EXPECT_EQ(RaceNames(folder), (std::vector<std::string>{"Race", "race (2)"}));
  // A file with only a qualifying is still listed, so that no file disappears without a reason,
  // even though its order may serve as a grid.
  EXPECT_EQ(LeftOutLines(folder),
            (std::vector<std::string>{"q.json: no race session (qualifying, read for grids)"}));
}

TEST(ResultFolder, ReadsTimeStampsFromFileNames) {
  // Both forms, with underscores between the parts or with six-digit blocks, lead to the same ISO
  // text. Parts of one digit are padded, what follows the seconds is ignored, and month 13 or a
  // date without a time gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"2019_3_2_21_4_RACE", "2019-03-02T21:04"},
      {"2019_08_06_22_10_56-43R1", "2019-08-06T22:10:56"},
      {"191003_235558_R", "2019-10-03T23:55:58"},
      {"2019_13_2_21_4_RACE", ""},
      {"191003_R", ""},
      {"iracing-result-52110", ""},
  };
  for (const auto& [name, started] : cases) EXPECT_EQ(StartedFromFileName(name), started) << name;
}

}  // namespace
}  // namespace qm
