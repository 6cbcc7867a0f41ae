// `quillmark report` run as a user runs it: the text reports byte for byte
// those of the window, the other formats agreeing with them, and every bad
// input refused with its status and message, writing nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// The thirteen reports of format txt, compared file by file with the window's. SUMMARY.TXT stands
// last, and the case below that blocks it by a directory of that name relies on its being written
// after the others.
const std::vector<std::string> kTextReports = {
    "POINTS.TXT", "AVSTART.TXT", "AVFINISH.TXT", "STARTS.TXT",   "POLES.TXT",
    "WINS.TXT",   "DNFS.TXT",    "BPOINTS.TXT",  "LAPS_RUN.TXT", "LAPS_LED.TXT",
    "TOP5S.TXT",  "TOP10S.TXT",  "SUMMARY.TXT"};
// Files the report must neither create nor touch. After a refused run none of them may exist, and
// a HISTORY.TXT already in the folder must keep its content.
const std::vector<std::string> kWorkingFiles = {"HISTORY.TXT", "SEASON.TXT", "RACE1.TXT"};

using Outcome = SeasonDir::Outcome;

// The window's steps after the races are chosen: Calculate Points, Save
// Selected on every list view, Save All, Exit.
std::string SaveEveryReport() { return kCalculate + SaveEveryList() + kResultsExit; }

// A season of `races` races from a pool of drivers, the same on every run:
// names of DOS characters, commas and quotes, DNFs, laps led by a few, a
// driver listed twice in race 3, an empty race and a file without the heading.
void WriteGeneratedSeason(const SeasonDir& dir, int races) {
  // A fixed seed and a generator written out here give the same numbers with every standard
  // library. The unsigned product wraps by definition, and the result comes from the upper 16
  // bits, as the low bits of such a sequence repeat quickly. The first call makes the seed
  // 3554416254, whose upper half is 54236; next(60) then yields 56.
  unsigned seed = 12345;
  const auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // Sixty drivers: 56 plain names and four that need care in some format. Byte 0x82 is an e with
  // an acute accent in the DOS code pages, a comma and quotes test the CSV, and tags with an
  // ampersand test the page. A hex escape takes in every hex digit that follows, so the blank and
  // the r after \x82 matter.
  std::vector<std::string> pool;
  for (int i = 1; i <= 56; ++i) pool.push_back("Driver " + std::to_string(i));
  pool.push_back("Jos\x82 P\x82rez");
  pool.push_back("Smith, Jr.");
  pool.push_back("Bo \"The Rock\" Ames");
  pool.push_back("<i>Ann & Co</i>");
  for (int race = 1; race <= races; ++race) {
    // The zero keeps the order of the names equal to the order of the races: WEEK09 before WEEK10.
    // The tests count on it when they take races[4] for WEEK05.
    const std::string name = (race < 10 ? "WEEK0" : "WEEK") + std::to_string(race) + ".STN";
    // This leaves before any number is drawn, so race 6 goes on in the sequence where race 4
    // stopped. A season of fewer than five races has no empty race.
    if (race == 5) {
      dir.Write(name, StandingsFile({}));  // run, but nobody classified
      continue;
    }
    // A fresh copy of the pool is shuffled from the end downwards, each place swapped with one at
    // or below it. In race 1 the first draw is 56, so place 59, the name with tags, changes with
    // place 56, the name with accents.
    std::vector<std::string> field = pool;
    for (size_t i = field.size() - 1; i > 0; --i)
      std::swap(field[i], field[next(static_cast<unsigned>(i + 1))]);
    // Seventeen of the sixty sit out each race, which gives the standings drivers without a row in
    // some races.
    field.resize(43);
    // The driver in position 3 takes position 21 as well, and the one who stood there drops out.
    // The race still has 43 rows, but one driver has two of them.
    if (race == 3) field[20] = field[2];
    std::vector<Car> cars;
    for (int pos = 1; pos <= 43; ++pos) {
      // The order of the draws is part of the data. A braced list is evaluated from left to right,
      // so every compiler draws the same way, and the conditional draws happen just for a retired
      // car or for positions 1 to 6. Adding or moving a draw changes every car after it.
      const bool running = next(5) != 0;
      cars.push_back({pos, static_cast<int>(next(43)) + 1, field[pos - 1],
                      running ? 200 : static_cast<int>(next(200)),
                      pos <= 6 ? static_cast<int>(next(60)) : 0, running ? "Running" : "Engine"});
    }
    dir.Write(name, StandingsFile(cars));
  }
  // Four lines without a standings heading make a file that is passed over with a message, not one
  // that stops the run. It sorts before the WEEK files, so it is number 1 in the window's list.
  dir.Write("NOTES.STN", "a note\r\nnot a race\r\n\r\nnothing here\r\n");
}

// One season and one choice of races, told twice: as clicks for the window and as arguments for
// the report. Both must name the same races in the same order, or the reports differ for a reason
// that is no fault of the program.
struct TextCase {
  std::string name;
  bool sample;
  std::string choose;  // the window's steps that choose the races
  std::string races;   // the same races for the report
};

TEST(Report, TextReportsAreTheWindowsByteForByte) {
  // With NOTES.STN as file 1, WEEKnn is file nn + 1: ClickFile(9) is WEEK08 and ClickFile(12) is
  // WEEK11. The report's list mixes upper and lower case and leaves out some extensions, so it
  // also shows that both are accepted. An empty list means every race.
  const std::vector<TextCase> cases = {
      {"sample season, every race", true, kSelectAll, ""},
      {"generated season, every race", false, kSelectAll, ""},
      {"generated season, chosen order", false,
       ClickFile(9) + ClickFile(3) + ClickFile(1) + ClickFile(5) + ClickFile(12) + ClickFile(2),
       "WEEK08 week02.stn NOTES.STN Week04 WEEK11 week01"},  // NOTES is file 1
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Two folders with equal content, since the window writes working files and the report must be
    // seen not to.
    SeasonDir window, report;
    for (const SeasonDir* dir : {&window, &report}) {
      if (c.sample) {
        CopySample(dir->path());
      } else {
        WriteGeneratedSeason(*dir, 11);
      }
    }
    ASSERT_EQ(window.RunScript(c.choose + SaveEveryReport()), 0);
    // Put there before the run, so that the check further down shows the report left an existing
    // file alone.
    report.Write("HISTORY.TXT", "the user's own\r\n");
    const Outcome run = report.Run("report " + c.races);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    for (const std::string& file : kTextReports) {
      EXPECT_EQ(report.Read(file), window.Read(file)) << file;
    }
    EXPECT_EQ(report.Read("HISTORY.TXT"), "the user's own\r\n");
    EXPECT_FALSE(report.Exists("SEASON.TXT"));
    EXPECT_FALSE(report.Exists("RACE1.TXT"));
    if (c.sample) {
      EXPECT_EQ(run.err, "");  // quiet on success
    } else {
      // The run succeeds although a chosen file is no race; the file is named on stderr instead.
      EXPECT_NE(run.err.find("NOTES.STN"), std::string::npos) << run.err;
    }
  }
}

// The numbers at the end of a report line ("  1. Name  345  20 ..."), from
// the right, as many as asked.
std::vector<std::string> LastFields(const std::string& line, size_t count) {
  // Counting from the right is needed because names hold blanks: "Smith, Jr." is two words and
  // "Driver 7" ends in a number. The line must have at least `count` words, or the range would
  // begin before the first one.
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return {words.end() - static_cast<long>(count), words.end()};
}

// Lines are split at LF, so each still ends in its CR, which is cut off here. The number of
// heading lines differs from report to report and must not exceed the lines there are.
std::vector<std::string> ReportRows(const std::string& report, size_t heading_lines) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  return {lines.begin() + static_cast<long>(heading_lines), lines.end()};
}

// The records of an RFC 4180 text, each a list of its fields unquoted.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  // There is always one open record at the back, which takes the next field. The CR LF that ends
  // the text opens one record too many, removed at the end, so a text without a final CR LF would
  // lose its last record.
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Two quotes inside a quoted field stand for one. This must be tested before the single quote:
    // "Bo ""The Rock"" Ames" would otherwise switch quoting off and on and lose its inner quotes.
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || text.compare(i, 2, "\r\n") == 0)) {
      // A comma or CR LF ends the field only outside quotes; inside them it falls through to the
      // last branch and becomes part of the text, as in "Smith, Jr.".
      records.back().push_back(field);
      field.clear();
      if (c == '\r') {
        records.emplace_back();
        ++i;
      }
    } else {
      field += c;
    }
  }
  records.pop_back();  // after the last CR LF
  return records;
}

// Every test of this fixture gets its own folder, season and run, as SetUp is called anew for
// each. A failed ASSERT in SetUp keeps the test's body from running, so the tests can rely on the
// files and on the parsed season.
class ReportFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteGeneratedSeason(dir_, 11);
    // -f is given twice on purpose: the lists must add up, not replace each other, since files of
    // both are looked for below. With -v the run prints the full path of each file checked here;
    // without it stdout stays empty.
    const Outcome run = dir_.Run("report -f txt,csv -f json,html,xlsx -o out -v");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"POINTS.TXT", "standings.csv", "season.json", "season.xlsx"}) {
      EXPECT_NE(run.out.find(dir_.path() + "/out/" + file + "\n"), std::string::npos) << run.out;
    }
    // The ordered kind of JSON keeps the keys as the file has them. The tests need that when they
    // skip an entry's first key, the driver, and match the rest with columns by position, and when
    // the document is written out again.
    season_ = nlohmann::ordered_json::parse(Out("season.json"));
  }
  std::string Out(const std::string& name) const { return dir_.Read("out/" + name); }

  SeasonDir dir_;
  nlohmann::ordered_json season_;
};

TEST_F(ReportFormats, JsonAgreesWithTheTextReports) {
  EXPECT_EQ(season_["format"], "quillmark-season");
  EXPECT_EQ(season_["total_races"], 11);  // the file without the heading is left out
  const auto& races = season_["races"];
  ASSERT_EQ(races.size(), 11u);
  // Index 4 is WEEK05, the race with nobody classified: it counts as a race, with no entries, no
  // laps and a null winner.
  EXPECT_EQ(races[4]["entries"], 0);
  EXPECT_TRUE(races[4]["winner"].is_null());
  EXPECT_EQ(races[4]["laps"], 0);
  // The driver listed twice in race 3 counts for two entries.
  EXPECT_EQ(races[2]["entries"], 43);
  int laps = 0;
  for (const auto& race : races) laps += race["laps"].get<int>();
  EXPECT_EQ(season_["total_laps"], laps);

  const std::vector<std::string> points = ReportRows(Out("POINTS.TXT"), 3);
  ASSERT_EQ(points.size(), season_["standings"].size());
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& place = season_["standings"][i];
    // The last five columns of a row; numbers 0, 2 and 4 are the points, the total and the gap to
    // the next place. The other two are not compared here.
    const std::vector<std::string> fields = LastFields(points[i], 5);
    EXPECT_EQ(std::to_string(place["points"].get<int>()), fields[0]) << points[i];
    EXPECT_EQ(std::to_string(place["total_points"].get<int>()), fields[2]) << points[i];
    EXPECT_EQ(std::to_string(place["to_next"].get<int>()), fields[4]) << points[i];
  }
  // The DOS byte 0x82 of the standings file must arrive as U+00E9 in UTF-8, in the JSON as in the
  // CSV.
  const std::string utf8_name = "Jos\u00e9 P\u00e9rez";
  bool found = false;
  for (const auto& driver : season_["drivers"]) found |= driver["driver"] == utf8_name;
  EXPECT_TRUE(found);

  // Each ranking holds its report's rows, with the report's values.
  struct Listed {
    // A ranking's key in the JSON, the text report with the same rows, and how many lines stand
    // above the first row in that report.
    std::string key, file;
    size_t heading_lines;
  };
  const std::vector<Listed> reports = {{"average_start", "AVSTART.TXT", 5},
                                       {"dnfs", "DNFS.TXT", 4},
                                       {"bonus_points", "BPOINTS.TXT", 5},
                                       {"laps_led", "LAPS_LED.TXT", 4},
                                       {"top10s", "TOP10S.TXT", 4}};
  for (const auto& [key, file, heading_lines] : reports) {
    const auto& ranking = season_["rankings"][key];
    const std::vector<std::string> rows = ReportRows(Out(file), heading_lines);
    ASSERT_EQ(rows.size(), ranking.size()) << key;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& entry = ranking[i];
      // One field for each key after the driver. An entry with two values reads the last two words
      // of its row, and `f` walks them from left to right beside the JSON values.
      const std::vector<std::string> fields = LastFields(rows[i], entry.size() - 1);
      size_t f = 0;
      for (auto value = std::next(entry.begin()); value != entry.end(); ++value, ++f) {
        // The tolerance merely covers the reading of a decimal number, so the JSON must hold the
        // average as rounded in the text report. One with more decimals would fail here.
        if (value->is_number_float()) {
          EXPECT_NEAR(value->get<double>(), std::stod(fields[f]), 1e-9) << key << " " << rows[i];
        } else {
          EXPECT_EQ(std::to_string(value->get<int>()), fields[f]) << key << " " << rows[i];
        }
      }
    }
  }
}

// The document's layout: each value on a line of its own, two blanks per
// level, as the JSON library itself writes it.
TEST_F(ReportFormats, JsonIsLaidOutAsTheJsonLibraryWritesIt) {
  // Parsing and writing again must give back every byte, which also fixes the order of the keys,
  // the form of the numbers, names in plain UTF-8 and the line end after the last brace.
  EXPECT_EQ(Out("season.json"), season_.dump(2) + "\n");
}

TEST_F(ReportFormats, JsonValidatesAgainstTheSchema) {
  // The Python module is optional on a machine that runs the tests; without it the test is
  // skipped, not failed.
  if (!Runs("/usr/bin/python3 -c 'import jsonschema'")) GTEST_SKIP() << "no python3-jsonschema";
  const std::string schema = std::string(QM_TEST_DATA) + "/../../docs/season.schema.json";
  EXPECT_TRUE(Runs("/usr/bin/python3 -m jsonschema -i '" + dir_.File("out/season.json") + "' '" +
                   schema + "'"));
}

TEST_F(ReportFormats, CsvFollowsRfc4180AndTheStandings) {
  const std::string standings = Out("standings.csv");
  // rfind with position 0 can match nowhere but at the start, so this tests the beginning of the
  // file. There are 21 fixed columns and then one per race, named without its extension; NOTES.STN
  // gets none.
  ASSERT_EQ(standings.rfind(
                "position,driver,points,bonus_points,total_points,behind_leader,to_next,starts,"
                "poles,wins,top5s,top10s,dnfs,laps_run,laps_led,average_start,average_finish,"
                "best_start,worst_start,best_finish,worst_finish,WEEK01,WEEK02,WEEK03,WEEK04,"
                "WEEK05,WEEK06,WEEK07,WEEK08,WEEK09,WEEK10,WEEK11\r\n",
                0),
            0u);
  // Quotes appear where a field needs them: around a comma, and around quotes, which are doubled.
  // The accented name stands bare between its commas.
  EXPECT_NE(standings.find(",\"Smith, Jr.\","), std::string::npos);
  EXPECT_NE(standings.find(",\"Bo \"\"The Rock\"\" Ames\","), std::string::npos);
  EXPECT_NE(standings.find(",Jos\u00e9 P\u00e9rez,"), std::string::npos);
  size_t records = 0;
  for (size_t at = 0; (at = standings.find("\r\n", at)) != std::string::npos; at += 2) ++records;
  EXPECT_EQ(records, season_["standings"].size() + 1);

  const std::string results = Out("results.csv");
  EXPECT_EQ(results.rfind("race,race_file,driver,start,finish,laps_run,laps_led,status,points,"
                          "bonus\r\n1,WEEK01.STN,",
                          0),
            0u);
  size_t rows = 0;
  for (size_t at = 0; (at = results.find("\r\n", at)) != std::string::npos; at += 2) ++rows;
  // Ten races of 43 rows and the heading make 431 lines, the same 431 that end the filter range of
  // the spreadsheet's Results sheet.
  EXPECT_EQ(rows, 1 + 10 * 43u);  // race 5 has no rows

  // Each race column holds the points and bonus of the driver's rows in that
  // race, both rows added for the driver listed twice, empty without a row.
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> scores;  // sum, rows
  for (const auto& result : CsvRecords(results)) {
    if (result[0] == "race") continue;
    // The key is the driver and the race as the standings columns spell it, "WEEK01" from
    // "WEEK01.STN". A new key starts at sum 0 and count 0, so rows can simply be added.
    auto& [sum, count] = scores[{result[2], result[1].substr(0, result[1].find('.'))}];
    sum += std::stoi(result[8]) + std::stoi(result[9]);
    ++count;
  }
  // Just one pair of driver and race has two rows: the driver doubled in race 3. If the generator
  // stopped producing one, the adding of rows would go untested, and this would tell.
  EXPECT_EQ(std::count_if(scores.begin(), scores.end(),
                          [](const auto& score) { return score.second.second == 2; }),
            1);
  const std::vector<std::vector<std::string>> table = CsvRecords(standings);
  const std::vector<std::string>& header = table[0];
  const size_t first_race = std::find(header.begin(), header.end(), "WEEK01") - header.begin();
  for (size_t row = 1; row < table.size(); ++row) {
    ASSERT_EQ(table[row].size(), header.size()) << row;
    for (size_t col = first_race; col < header.size(); ++col) {
      const auto score = scores.find({table[row][1], header[col]});
      // An empty cell and a 0 differ: a driver without a row in the race has an empty cell, while
      // one who ran and scored nothing would show 0.
      EXPECT_EQ(table[row][col], score == scores.end() ? "" : std::to_string(score->second.first))
          << table[row][1] << " " << header[col];
    }
  }
}

TEST_F(ReportFormats, SpreadsheetReadsBackAsTheCsv) {
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  // The script prints a line about each sheet and then its rows, cells joined by bars. Averages
  // are printed with two decimals, as a number cell gives back 12.5 where the CSV has 12.50; the
  // caption of such a column is left out of that, being no number.
  const std::string dump = Shell(
      "/usr/bin/python3 -c \"import openpyxl, sys\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "for ws in wb:\n"
      "  print(ws.title, ws.freeze_panes, ws.auto_filter.ref, ws['A1'].font.b)\n"
      "  rows = list(ws.iter_rows(values_only=True))\n"
      "  for row in rows:\n"
      "    print('|'.join('' if v is None else '%.2f' % v if rows[0][i].startswith('Average')"
      " and v != rows[0][i] else str(v) for i, v in enumerate(row)))\n\" '" +
      dir_.File("out/season.xlsx") + "'");
  std::istringstream lines(dump);
  std::string line;
  std::getline(lines, line);
  // The pane is frozen at A2, which keeps the caption row in view, and a filter begins at A1. The
  // True checked next says that A1 is bold.
  EXPECT_EQ(line.rfind("Standings A2 A1:", 0), 0u) << line;
  EXPECT_NE(line.find(" True"), std::string::npos) << line;
  // The captions are words; every standings row holds the CSV's values,
  // numbers read back as numbers.
  std::getline(lines, line);
  EXPECT_EQ(line,
            "Position|Driver|Points|Bonus points|Total points|Behind leader|To next|Starts|Poles|"
            "Wins|Top 5s|Top 10s|DNFs|Laps run|Laps led|Average start|Average finish|Best start|"
            "Worst start|Best finish|Worst finish|WEEK01|WEEK02|WEEK03|WEEK04|WEEK05|WEEK06|"
            "WEEK07|WEEK08|WEEK09|WEEK10|WEEK11");
  std::istringstream csv(Out("standings.csv"));
  std::string header;
  std::getline(csv, header);
  for (std::string record; std::getline(csv, record);) {
    record.pop_back();  // CR
    // The dump's line must be read even for a record that is not compared, or every later record
    // would be held against the wrong row.
    if (record.find('"') != std::string::npos) {
      std::getline(lines, line);
      continue;  // quoted names differ in form, not in value
    }
    std::getline(lines, line);
    // Turning commas into bars is right only because records with quotes, the ones that can hold a
    // comma inside a field, were passed over above.
    std::replace(record.begin(), record.end(), ',', '|');
    EXPECT_EQ(line, record);
  }
  // The next line introduces the second sheet only if the first had exactly as many rows as the
  // CSV, so this also checks their number.
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("Results A2 A1:J431 True", 0), 0u) << line;
}

// The cells of each body row of the table `id` in a page's DOM, as text.
std::vector<std::vector<std::string>> BodyRows(const std::string& dom, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const size_t table = dom.find("<table id=\"" + id + "\">");
  if (table == std::string::npos) return rows;
  const size_t end = dom.find("</table>", table);
  // Starting at the table body leaves the heading rows out. When no further row exists, find
  // returns npos, which is not below `end`, and the loop stops.
  for (size_t row = dom.find("<tbody>", table); (row = dom.find("<tr>", row)) < end; ++row) {
    rows.emplace_back();
    const size_t row_end = dom.find("</tr>", row);
    for (size_t cell = dom.find("<td", row); cell < row_end; cell = dom.find("<td", cell + 1)) {
      // The text begins after the tag's closing bracket, so a cell with attributes reads the same
      // as one without. Markup inside a cell is kept as it is.
      const size_t from = dom.find('>', cell) + 1;
      rows.back().push_back(dom.substr(from, dom.find("</td>", from) - from));
    }
  }
  return rows;
}

// A name as the page's DOM spells it.
std::string Escaped(const std::string& text) {
  // A DOM written out as text escapes these signs but leaves quotes alone, so a name with quotes
  // is compared unchanged, while <i> becomes &lt;i&gt;.
  std::string escaped;
  for (const char c : text) {
    escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  return escaped;
}

TEST_F(ReportFormats, PageLoadsInABrowserWithTheTablesAndTheChart) {
  const std::string page = Out("season.html");
  // The page must stand on its own: any of these would mean a link, style sheet or image taken
  // from elsewhere. This and the escaped name are checked in the file itself, before the test can
  // be skipped for want of a browser.
  for (const char* outside : {"http:", "https:", "//", "<link", "@import", "url("}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(page.find("&lt;i&gt;Ann &amp; Co&lt;/i&gt;"), std::string::npos);
  if (!Runs("command -v chromium")) GTEST_SKIP() << "no chromium";
  const std::string dom =
      Chromium(dir_, "--dump-dom 'file://" + dir_.File("out/season.html") + "'");
  ASSERT_NE(dom.find("<table id=\"standings\">"), std::string::npos) << dom.substr(0, 500);
  // Counts the places where `what` begins from `from` up to, but not including, `to`; by default
  // to the end of the DOM.
  const auto count = [&](const std::string& what, size_t from = 0, size_t to = std::string::npos) {
    size_t n = 0;
    for (size_t at = dom.find(what, from); at < to && at != std::string::npos;
         at = dom.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  const size_t standings = dom.find("<table id=\"standings\">");
  const size_t by_race = dom.find("<table id=\"by-race\">");
  // The stretch from this table to the by-race table holds one heading row and a row per place, so
  // the by-race table has to follow the standings.
  EXPECT_EQ(count("<tr>", standings, by_race), season_["standings"].size() + 1);
  EXPECT_EQ(count("<polyline"), 10u);
  EXPECT_EQ(count("<table id=\"ranking-"), 11u);
  EXPECT_EQ(count("<script"), 0u);  // the driver named with tags is text
  const std::string leader = season_["standings"][0]["driver"];
  EXPECT_NE(dom.find("<title>" + leader + "</title>"), std::string::npos);

  // The standings table holds the season's places, and the driver's wins,
  // top 5s, poles and laps led.
  std::map<std::string, const nlohmann::ordered_json*> drivers;
  // The pointers refer into season_, which nothing changes during the test. A place whose driver
  // is missing from the list makes at() throw and fails the test.
  for (const auto& driver : season_["drivers"]) drivers[driver["driver"]] = &driver;
  const std::vector<std::vector<std::string>> places = BodyRows(dom, "standings");
  ASSERT_EQ(places.size(), season_["standings"].size());
  for (size_t i = 0; i < places.size(); ++i) {
    const auto& place = season_["standings"][i];
    const auto& driver = *drivers.at(place["driver"]);
    // The values are listed in the order of the table's columns. The position, the first cell, is
    // compared apart, so the row is taken from its second cell on.
    std::vector<std::string> expected = {Escaped(place["driver"])};
    for (const char* key : {"points", "bonus_points", "total_points", "behind_leader", "to_next"}) {
      expected.push_back(std::to_string(place[key].get<int>()));
    }
    for (const char* key : {"wins", "top5s", "poles", "laps_led"}) {
      expected.push_back(std::to_string(driver[key].get<int>()));
    }
    EXPECT_EQ(std::to_string(place["position"].get<int>()), places[i][0]);
    EXPECT_EQ(std::vector<std::string>(places[i].begin() + 1, places[i].end()), expected);
  }
  // Each ranking table holds the rows of its JSON ranking, in its order.
  for (const auto& [key, ranking] : season_["rankings"].items()) {
    const std::vector<std::vector<std::string>> rows = BodyRows(dom, "ranking-" + key);
    ASSERT_EQ(rows.size(), ranking.size()) << key;
    for (size_t i = 0; i < rows.size(); ++i) {
      // A table row has one cell more than the JSON entry has keys: a leading cell that is not
      // compared. The driver is cell 1 and the values start at cell 2.
      ASSERT_EQ(rows[i].size(), ranking[i].size() + 1) << key;
      EXPECT_EQ(rows[i][1], Escaped(ranking[i]["driver"])) << key;
      size_t cell = 2;
      for (auto value = std::next(ranking[i].begin()); value != ranking[i].end(); ++value) {
        // Half a hundredth allows for a page that shows two decimals.
        EXPECT_NEAR(std::stod(rows[i][cell++]), value->get<double>(), 0.005) << key << " " << i;
      }
    }
  }
}

// A text longer than a spreadsheet cell holds (32,767 characters) is clipped
// in the spreadsheet, with a warning naming the race and the driver, by the
// report and by Save All; the CSV keeps it whole.
TEST(Report, ASpreadsheetCellClipsALongTextAndSaysSo) {
  SeasonDir dir;
  const std::string status(40000, 's');
  // The short word LONG holds the place in the line and is then replaced by 40000 letters. The
  // search is by case, so it does not hit the driver's name, Long Status.
  std::string file =
      StandingsFile({{1, 1, "Short Status", 10, 0}, {2, 2, "Long Status", 10, 0, "LONG"}});
  dir.Write("R01.STN", file.replace(file.find("LONG"), 4, status));
  const Outcome run = dir.Run("report -f csv,xlsx");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "quillmark: warning: season.xlsx: the status of Long Status in R01.STN is longer "
            "than a cell holds (32767 characters); clipped\n");
  EXPECT_NE(dir.Read("results.csv").find(",Long Status,2,2,10,0," + status + ","),
            std::string::npos);
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  // Column H is the status. The clipped text must have exactly 32767 characters and nothing but
  // the letter s, so no mark of the clipping is added to it.
  EXPECT_EQ(Shell("/usr/bin/python3 -c \"import openpyxl, sys\n"
                  "ws = openpyxl.load_workbook(sys.argv[1])['Results']\n"
                  "print(ws['H2'].value, len(ws['H3'].value), set(ws['H3'].value))\" '" +
                  dir.File("season.xlsx") + "'"),
            "Running 32767 {'s'}\n");

  // Save All, which writes the formats of the settings file, says it too.
  dir.Write("quillmark.toml", "[export]\nformats = [\"xlsx\"]\n");
  std::string errors;
  EXPECT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll, &errors), 3);
  // The window has to give the very warning of the report, byte for byte.
  EXPECT_EQ(errors, run.err);
}

TEST(Report, SameSeasonGivesTheSameFiles) {
  // Both runs read the same folder, so the title taken from the folder's name is equal and even
  // season.html can be compared.
  SeasonDir dir;
  WriteGeneratedSeason(dir, 6);
  ASSERT_EQ(dir.Run("report -f txt,csv,json,html,xlsx -o first").status, 0);
  ASSERT_EQ(dir.Run("report -f txt,csv,json,html,xlsx -o second").status, 0);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.File("first"))) {
    const std::string name = entry.path().filename();
    EXPECT_EQ(dir.Read("first/" + name), dir.Read("second/" + name)) << name;
    ++files;
  }
  // Thirteen text reports, standings.csv, results.csv, season.json, season.html and season.xlsx.
  EXPECT_EQ(files, 18u);
}

// The report writes no working file, so it needs no lock: it runs while a
// window holds the folder.
TEST(Report, RunsBesideAWindowThatHoldsTheFolder) {
  SeasonDir dir;
  WriteGeneratedSeason(dir, 2);
  // The test plays the window by holding an exclusive lock on the folder itself. LOCK_NB makes a
  // lock held elsewhere a failure instead of a wait, and O_CLOEXEC keeps the report from
  // inheriting the descriptor and with it the lock.
  const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const Outcome run = dir.Run("report -f txt -o out");
  ::close(held);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(dir.Exists("out/POINTS.TXT"));
  EXPECT_FALSE(dir.Exists("HISTORY.TXT"));
}

// Three digits keep up to 999 races in order by name, so W178 is the last of 178 and the message
// about the points can name it.
std::string Week(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "W%03d.STN", i);
  return name;
}

// One bad input: how the folder is filled, the arguments, the exit status and a part of the
// expected message. Status 1 is for a fault in the files or folders, status 2 for a fault in the
// command line, which also gets the pointer to the help.
struct BadCase {
  std::string name;
  std::function<void(const SeasonDir&)> prepare;
  std::string args;
  int status;
  std::string message;
};

TEST(Report, BadInputIsRefusedAndNothingIsWritten) {
  const std::string one_race = StandingsFile({{1, 1, "Avery Ashgrove", 200, 10}});
  const auto one = [&](const SeasonDir& dir) { dir.Write("WEEK01.STN", one_race); };
  std::string lap_line = StandingsFile({{1, 1, "Avery Ashgrove", 200, 10}});
  lap_line += "2   3   12   Brook Brackenridge        40000    0    1000       Running\r\n";
  const std::vector<BadCase> cases = {
      {"laps out of range",
       [&](const SeasonDir& dir) {
         // WEEK01 is a good race, so the case shows that one bad file stops the whole report and
         // not just its own race.
         one(dir);
         dir.Write("WEEK03.STN", lap_line);
       },
       "report", 1, "quillmark: WEEK03.STN line 6: laps run 40000 is outside -32768..32767\n"},
      {"no standings file given",
       [](const SeasonDir& dir) {
         // Four lines are enough to reach the place of the heading without being one, so each file
         // is passed over, and no race is left.
         for (const char* name : {"A.STN", "B.STN", "C.STN"})
           dir.Write(name, "1\r\n2\r\n3\r\n4\r\n");
       },
       "report a b c", 1, "no standings file among the 3 races given\n"},
      {"points past 32766",
       [](const SeasonDir& dir) {
         // The same driver wins every race and leads its lap. The limits fit 185 points a race:
         // 177 races make 32745, still allowed, and the 178th makes 32930.
         for (int i = 1; i <= 178; ++i) {
           dir.Write(Week(i), StandingsFile({{1, 1, "Keaton Kestrelwood", 1, 1}}));
         }
       },
       "report", 1, "quillmark: Keaton Kestrelwood: points and bonus pass 32766 in W178.STN\n"},
      {"more than 500 driver lines",
       [](const SeasonDir& dir) {
         std::vector<Car> cars;
         for (int i = 1; i <= 501; ++i) cars.push_back({1, 1, "D" + std::to_string(i), 1, 0});
         dir.Write("BIG.STN", StandingsFile(cars));
       },
       "report", 1, "BIG.STN line 505: more than 500 driver lines"},
      {"more than 500 drivers",
       [](const SeasonDir& dir) {
         // Each file has 251 lines, well within the limit for one race. The first brings D1 to
         // D251, the second D252 to D502, so the 501st driver is D501 in W002.
         for (int race = 0; race < 2; ++race) {
           std::vector<Car> cars;
           for (int i = 1; i <= 251; ++i) {
             cars.push_back({1, 1, "D" + std::to_string(race * 251 + i), 1, 0});
           }
           dir.Write(Week(race + 1), StandingsFile(cars));
         }
       },
       "report", 1, "the season passes 500 drivers with D501 in W002.STN"},
      {"fewer than four lines", [](const SeasonDir& dir) { dir.Write("SHORT.STN", "a\r\nb\r\n"); },
       "report", 1, "SHORT.STN line 3: the file ends before the standings heading"},
      {"no standings files at all", [](const SeasonDir&) {}, "report", 1, "no standings file in"},
      {"season folder missing", one, "report -C no-such-folder", 1, "no-such-folder"},
      {"unknown format", one, "report -f txt,pdf", 2, "pdf"},
      {"unknown option", one, "report -x", 2, "-x"},
      {"unknown option said plainly", one, "report -x", 2, "report: unknown argument '-x'\n"},
      {"folder option without its folder", one, "report -C", 2, "report: -C needs the season"},
      {"format option without its list", one, "report -f", 2,
       "report: -f needs a comma-separated list of txt, csv"},
      {"race not in the folder", one, "report WEEK02", 2, "'WEEK02' is not a standings file"},
      {"race given twice", one, "report week01 WEEK01.STN", 2, "'WEEK01.STN' is given twice"},
      {"race as a path", one, "report ./WEEK01.STN", 2, "give the folder with -C"},
      {"output folder cannot be created",
       [&](const SeasonDir& dir) {
         // A regular file stands where the parent folder would have to be, so out cannot be
         // created below it.
         one(dir);
         dir.Write("plain", "a file\n");
       },
       "report -o plain/out", 1, "plain"},
      {"output file is a directory",
       [&](const SeasonDir& dir) {
         // The other reports can be written and the last cannot, as a directory has its name. The
         // checks below then demand that POINTS.TXT is not left either: the report appears whole
         // or not at all.
         one(dir);
         fs::create_directory(dir.File("out"));
         fs::create_directory(dir.File("out/SUMMARY.TXT"));  // the last text report
       },
       "report -o out", 1, "writing SUMMARY.TXT in "},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SeasonDir dir;
    c.prepare(dir);
    const Outcome run = dir.Run(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("\nTry 'quillmark report --help' for more.\n"), std::string::npos)
          << run.err;
    }
    EXPECT_FALSE(dir.Exists("POINTS.TXT"));
    EXPECT_FALSE(dir.Exists("out/POINTS.TXT"));
    for (const std::string& file : kWorkingFiles) EXPECT_FALSE(dir.Exists(file)) << file;
    // Looks through subfolders too, so a temporary file left in out/ is found.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find("~QM"), std::string::npos);
    }
  }
}

// Help that was asked for goes to stdout with status 0, whereas a usage error goes to stderr with
// status 2.
TEST(Report, HelpExplainsTheCommand) {
  SeasonDir dir;
  const Outcome report_help = dir.Run("report --help");
  EXPECT_EQ(report_help.status, 0);
  for (const char* text :
       {"Usage: quillmark report", "-C DIR", "-o DIR", "-f FORMATS", "-v", "--watch", "RACE"}) {
    EXPECT_NE(report_help.out.find(text), std::string::npos) << text;
  }
  // A usage error names the fault and points to the help instead of repeating it.
  const Outcome typo = dir.Run("report -x");
  EXPECT_EQ(typo.status, 2);
  EXPECT_NE(typo.err.find("\nTry 'quillmark report --help' for more.\n"), std::string::npos)
      << typo.err;
  EXPECT_EQ(typo.err.find("-f FORMATS  "), std::string::npos) << typo.err;
  const Outcome help = dir.Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("quillmark report [-C DIR]"), std::string::npos);
}

}  // namespace
}  // namespace qm::testing
