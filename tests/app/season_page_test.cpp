// The season page as headless Chromium lays it out on a desk's and a phone's
// width, in light and dark mode, and prints it on A4 and Letter: the sample
// season, alone and under a league's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

// A league's rules for the sample season: teams, two classes whose names
// differ only in a blank and a dash, a penalty and an award, a race counted
// double and two results dropped.
const char kSampleLeague[] =
    "[points]\n"
    "positions = [25, 20, 16, 13, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1]\n"
    "[season]\n"
    "drop_worst = 2\n"
    "tie_break = \"countback\"\n"
    "[races]\n"
    "WEEK12 = { multiplier = 2 }\n"
    "[drivers]\n"
    "\"Orrin Oakhollow\" = { team = \"Oakhollow Racing\", class = \"Pro Am\" }\n"
    "\"Barnaby Coldharbour\" = { team = \"Harbour Motorsport\", class = \"Pro-Am\", "
    "adjustment = -10 }\n"
    "\"Flynn Fairwether\" = { team = \"Harbour Motorsport\", class = \"Pro Am\" }\n"
    "\"Yorick Zellwood\" = { team = \"Oakhollow Racing\", class = \"Pro-Am\", adjustment = 5 }\n";

const char kFolder[] = "Quillmark Cup";

// The sample season's page and its JSON in out/ of `dir`, the season in the
// folder kFolder; under kSampleLeague when `league`.
void PublishSample(const SeasonDir& dir, bool league) {
  std::filesystem::create_directory(dir.File(kFolder));
  CopySample(dir.File(kFolder));
  if (league) dir.Write(std::string(kFolder) + "/quillmark.toml", kSampleLeague);
  const SeasonDir::Outcome run =
      dir.Run("report -C '" + std::string(kFolder) + "' -o out -f html,json");
  ASSERT_EQ(run.status, 0) << run.err;
}

std::string Leader(const SeasonDir& dir) {
  return nlohmann::json::parse(dir.Read("out/season.json"))["standings"][0]["driver"];
}

// The page with a script of the test's own, its security policy taken out so
// that the script runs.
std::string WithScript(std::string page, const std::string& script) {
  const std::regex policy(R"(<meta http-equiv="Content-Security-Policy"[^>]*>)");
  page = std::regex_replace(page, policy, "");
  return page.replace(page.rfind("</body>"), 0, "<script>" + script + "</script>");
}

// Measures the page in its frame and writes what it finds into the frame's
// parent, one finding a line: a box narrower than its content ("overflow"),
// each table's display, where the first heading of the standings and of
// the points by race stand once the window has scrolled into their table,
// and the page's colours.
const char kMeasuring[] = R"(
const found = [];
const root = document.documentElement;
const name = e => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
                  (typeof e.className === 'string' && e.className ? '.' + e.className : '');
if (root.scrollWidth > root.clientWidth) found.push('overflow page ' + root.scrollWidth + ' wide');
for (const e of document.body.querySelectorAll('*')) {
  if (e.closest('svg') && e.tagName !== 'svg') continue;
  if (e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1) {
    found.push('overflow ' + name(e) + ' holds ' + e.scrollWidth + ' in ' + e.clientWidth);
  }
}
for (const t of document.querySelectorAll('table')) {
  found.push('display ' + t.id + ' ' + getComputedStyle(t).display);
}
for (const id of ['standings', 'by-race']) {
  const table = document.getElementById(id);
  scrollTo(0, table.getBoundingClientRect().top + scrollY + 300);
  found.push('heading ' + id + ' ' + Math.round(table.querySelector('th').getBoundingClientRect().top));
}
const body = getComputedStyle(document.body);
found.push('colours ' + body.backgroundColor + ' ' + body.color);
const out = parent.document.createElement('pre');
out.id = 'findings';
out.textContent = found.join('\n');
parent.document.body.appendChild(out);
)";

std::string AttributeEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

// The findings of kMeasuring on the page in a frame `width` CSS pixels wide
// (a headless window is never narrower than 500).
std::vector<std::string> Layout(const SeasonDir& dir, int width, bool dark) {
  dir.Write("framed.html",
            "<!DOCTYPE html><html><body style=\"margin:0\"><iframe style=\"border:0;width:" +
                std::to_string(width) + "px;height:900px\" srcdoc=\"" +
                AttributeEscaped(WithScript(dir.Read("out/season.html"), kMeasuring)) +
                "\"></iframe></body></html>");
  const std::string dom = Chromium(dir, std::string(dark ? "--force-dark-mode " : "") +
                                            "--window-size=1400,1000 --dump-dom 'file://" +
                                            dir.File("framed.html") + "'");
  const size_t from = dom.find("<pre id=\"findings\">"), to = dom.find("</pre>", from);
  if (from == std::string::npos || to == std::string::npos) return {"no findings: " + dom};
  std::vector<std::string> findings;
  std::istringstream lines(dom.substr(from + 19, to - from - 19));
  for (std::string line; std::getline(lines, line);) findings.push_back(line);
  return findings;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& word) {
  std::vector<std::string> matching;
  for (const std::string& line : lines) {
    if (line.rfind(word + " ", 0) == 0) matching.push_back(line.substr(word.size() + 1));
  }
  return matching;
}

TEST(SeasonPage, FitsTheWindowOnADeskAndOnAPhone) {
  if (!Runs("command -v chromium")) GTEST_SKIP() << "no chromium";
  struct Case {
    bool league;
    int width;
    bool dark;
  };
  const std::vector<Case> cases = {
      {false, 1280, false}, {true, 1280, true}, {false, 390, true}, {true, 390, false}};
  SeasonDir plain, league;
  PublishSample(plain, false);
  PublishSample(league, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.league ? "league" : "plain") + " at " + std::to_string(c.width) +
                 (c.dark ? ", dark" : ""));
    const std::vector<std::string> found = Layout(c.league ? league : plain, c.width, c.dark);
    EXPECT_EQ(Starting(found, "overflow"), std::vector<std::string>{});
    const std::vector<std::string> tables = Starting(found, "display");
    EXPECT_EQ(tables.size(), c.league ? 16u : 13u);
    if (c.width > 1000) {
      // The tables stand whole, and their headings stay in sight.
      for (const std::string& table : tables) {
        EXPECT_EQ(table.substr(table.find(' ')), " table") << table;
      }
      EXPECT_EQ(Starting(found, "heading"), (std::vector<std::string>{"standings 0", "by-race 0"}));
    } else {
      // The wide tables turn into cards; the narrow ones may stand.
      EXPECT_EQ(tables[0], "standings block");
      EXPECT_NE(std::find(tables.begin(), tables.end(), "by-race block"), tables.end());
    }
    const std::vector<std::string> colours = Starting(found, "colours");
    ASSERT_EQ(colours.size(), 1u);
    if (c.dark) {
      EXPECT_EQ(colours[0].rfind("rgb(20, 24, 31) rgb(228, 232, 239)", 0), 0u) << colours[0];
    } else {
      EXPECT_EQ(colours[0], "rgb(255, 255, 255) rgb(29, 36, 48)");
    }
  }
}

struct Word {
  double x_min, y_min, x_max, y_max;
  std::string text;
};
struct PdfPage {
  double width = 0, height = 0;
  std::vector<Word> words;
};

// The pages of a PDF and their words with their boxes, as pdftotext finds them.
std::vector<PdfPage> PdfWords(const SeasonDir& dir, const std::string& pdf) {
  const std::string layout = Shell("pdftotext -bbox-layout '" + dir.File(pdf) + "' - 2>>'" +
                                   dir.File("pdftotext.log") + "'");
  std::vector<PdfPage> pages;
  const std::regex item(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(layout.begin(), layout.end(), item), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back(
          {std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6]), m[7]});
    }
  }
  return pages;
}

bool Overlap(const Word& a, const Word& b) {
  constexpr double kTouch = 1;  // points; neighbours may touch
  return std::min(a.x_max, b.x_max) - std::max(a.x_min, b.x_min) > kTouch &&
         std::min(a.y_max, b.y_max) - std::max(a.y_min, b.y_min) > kTouch;
}

TEST(SeasonPage, PrintsOnA4AndLetterWithTheStandingsOnPageOne) {
  if (!Runs("command -v chromium")) GTEST_SKIP() << "no chromium";
  if (!Runs("command -v pdftotext")) GTEST_SKIP() << "no pdftotext";
  SeasonDir plain, league;
  PublishSample(plain, false);
  PublishSample(league, true);
  for (const SeasonDir* dir : {&plain, &league}) {
    const std::string leader = Leader(*dir);
    for (const char* paper : {"A4", "letter"}) {
      SCOPED_TRACE(std::string(dir == &league ? "league" : "plain") + " on " + paper);
      std::string page = dir->Read("out/season.html");
      page.replace(page.find("</head>"), 0,
                   "<style>@page { size: " + std::string(paper) + "; }</style>");
      dir->Write("paper.html", page);
      Chromium(*dir, "--no-pdf-header-footer --print-to-pdf='" + dir->File("paper.pdf") +
                         "' 'file://" + dir->File("paper.html") + "'");
      const std::vector<PdfPage> pages = PdfWords(*dir, "paper.pdf");
      ASSERT_GE(pages.size(), 2u);
      std::set<std::string> first_page, words;
      for (const Word& word : pages[0].words) first_page.insert(word.text);
      EXPECT_EQ(first_page.count("Standings"), 1u);
      EXPECT_EQ(first_page.count(leader.substr(leader.rfind(' ') + 1)), 1u) << leader;
      std::vector<std::string> faults;
      for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<Word>& on_page = pages[p].words;
        const std::string where = "page " + std::to_string(p + 1) + ": ";
        for (size_t i = 0; i < on_page.size(); ++i) {
          const Word& w = on_page[i];
          words.insert(w.text);
          if (w.x_min < 0 || w.y_min < 0 || w.x_max > pages[p].width || w.y_max > pages[p].height) {
            faults.push_back(where + w.text + " past the edge");
          }
          for (size_t j = i + 1; j < on_page.size(); ++j) {
            if (Overlap(w, on_page[j]))
              faults.push_back(where + w.text + " over " + on_page[j].text);
          }
        }
      }
      faults.resize(std::min<size_t>(faults.size(), 10));
      EXPECT_EQ(faults, std::vector<std::string>{});
      // Every race is there, the last as much as the first.
      for (int race = 1; race <= 12; ++race) {
        EXPECT_EQ(words.count((race < 10 ? "WEEK0" : "WEEK") + std::to_string(race)), 1u) << race;
      }
    }
  }
}

// The ids of the page's elements, in page order.
std::vector<std::string> Ids(const std::string& page) {
  std::vector<std::string> ids;
  const std::regex id(R"re( id="([^"]*)")re");
  for (std::sregex_iterator it(page.begin(), page.end(), id), end; it != end; ++it) {
    ids.push_back((*it)[1]);
  }
  return ids;
}

TEST(SeasonPage, IsTitledByTheFolderAndTheRacesWithAnIdForEveryClass) {
  SeasonDir dir;
  PublishSample(dir, true);
  const std::string page = dir.Read("out/season.html");
  EXPECT_NE(page.find("<title>Quillmark Cup standings after WEEK12</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Quillmark Cup</h1>\n<p class=\"summary\">12 races, WEEK01 to WEEK12, "),
            std::string::npos);
  // Still one file that needs nothing else.
  for (const char* outside : {"<script", "http:", "https:", "<link", "@import", "url("}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  const std::vector<std::string> ids = Ids(page);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  for (const char* id : {"class-Pro_20Am", "class-Pro-Am"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
}

// The value axis of the chart counts in steps of 1, 2 or 5 times a power of
// ten, from 0 to the first step at or past the leader's total.
TEST(SeasonPage, TheChartsAxisCountsInRoundSteps) {
  for (const bool league : {false, true}) {
    SCOPED_TRACE(league ? "league" : "plain");
    SeasonDir dir;
    PublishSample(dir, league);
    const std::string page = dir.Read("out/season.html");
    const nlohmann::json season = nlohmann::json::parse(dir.Read("out/season.json"));
    const int leader = season["standings"][0]["total_points"];
    std::vector<long> values;
    const std::regex label(R"re(text-anchor="end" dominant-baseline="middle">(-?\d+)</text>)re");
    for (std::sregex_iterator it(page.begin(), page.end(), label), end; it != end; ++it) {
      values.push_back(std::stol((*it)[1]));
    }
    ASSERT_GE(values.size(), 3u);
    const long step = values[1] - values[0];
    long power = 1;
    while (power * 10 <= step) power *= 10;
    EXPECT_TRUE(step == power || step == 2 * power || step == 5 * power) << step;
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], static_cast<long>(i) * step);
    EXPECT_GE(values.back(), leader);
    EXPECT_LT(values.back() - step, leader);
    EXPECT_LE(values.size(), 7u);
  }
}

}  // namespace
}  // namespace qm::testing
