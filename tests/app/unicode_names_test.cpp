// Names beyond code page 437: two drivers whose names differ only in a letter
// that code page 437 lacks stay two drivers, and a name typed composed or
// with a combining accent is one driver, through the window's calculation
// and through `quillmark report`. The screen and the text reports show such
// a name as code page 437 can; the clipboard and the exports keep it exact.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"

namespace qm::testing {
namespace {

const std::string kDvorak = "Jan Dvo\u0159\u00e1k";  // r with caron
const std::string kDvosak = "Jan Dvo\u0161\u00e1k";  // s with caron
const std::string kZoeComposed = "Zo\u00eb";         // e with diaeresis
const std::string kZoeDecomposed = "Zoe\u0308";      // e, combining diaeresis
const std::string kStella = "Stella \u2606";         // a star: no base letter

// Two races saved in UTF-8. Dvorak wins the first and leads it (5 + 5),
// Zoe wins the second, typed the other way, and leads it.
void WriteSeason(const SeasonDir& dir) {
  dir.Write("R01.STN", StandingsFile({{1, 1, kDvorak, 200, 100},
                                      {2, 2, kDvosak, 200, 0},
                                      {3, 3, kZoeComposed, 200, 0},
                                      {4, 4, kStella, 150, 0, "Engine"}}));
  dir.Write("R02.STN", StandingsFile({{1, 2, kZoeDecomposed, 200, 50}, {2, 1, kDvorak, 200, 0}}));
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(UnicodeNames, TheWindowKeepsTwoDriversApartAndOneTogether) {
  SeasonDir dir;
  WriteSeason(dir);
  // The script runs out on the results screen, so the working files stay.
  const std::string script =
      std::string(kSelectAll) + kCalculate + "key Ctrl+C\nclipboard points.txt\n" + SaveEveryList();
  std::string errors;
  ASSERT_EQ(dir.RunScript(script, &errors), 3) << errors;  // the script ran out

  // Code page 437 shows r with caron as r and s with caron as s; a with
  // acute and e with diaeresis have bytes of their own (0xA0, 0x89); the
  // star, with no base letter, is '?'. Dvorak has 175 + 170 and 10 bonus,
  // Zoe 165 + 175 and 10.
  const std::string points = dir.Read("POINTS.TXT");
  for (const char* row : {"1. Jan Dvor\xA0k                 345      10     355",
                          "2. Zo\x89                        340      10     350",
                          "3. Jan Dvos\xA0k                 170       0     170",
                          "4. Stella ?                   160       0     160"}) {
    EXPECT_EQ(Count(points, row), 1u) << row << "\n" << points;
  }

  const std::string clipboard = dir.Read("points.txt");
  for (const std::string& name : {kDvorak, kDvosak, kZoeComposed, kStella}) {
    EXPECT_EQ(Count(clipboard, name), 1u) << name << "\n" << clipboard;
  }
  // The season file holds each name so that it reads back exactly: in code
  // page 437 where it fits, else in UTF-8 behind a byte-order mark.
  const std::string season = dir.Read("SEASON.TXT");
  EXPECT_EQ(Count(season, "\r\n\xEF\xBB\xBF" + kDvorak + "\r\n"), 1u);
  EXPECT_EQ(Count(season, "\r\nZo\x89\r\n"), 1u);
}

TEST(UnicodeNames, ReportKeepsTheExactNames) {
  SeasonDir dir;
  WriteSeason(dir);
  ASSERT_EQ(dir.Run("report -f json -o out").status, 0);
  const auto season = nlohmann::json::parse(dir.Read("out/season.json"));
  std::map<std::string, int> starts;
  for (const auto& driver : season["drivers"]) {
    starts[driver["driver"].get<std::string>()] = driver["starts"].get<int>();
  }
  const std::map<std::string, int> expected = {
      {kDvorak, 2}, {kDvosak, 1}, {kZoeComposed, 2}, {kStella, 1}};
  EXPECT_EQ(starts, expected);
}

}  // namespace
}  // namespace qm::testing
