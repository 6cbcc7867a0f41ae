// The heading lines and row templates of the standings and the eleven
// category lists. The report files write them as they stand; the results
// screen writes the same lines without their leading blanks, starting at the
// column the blanks would have taken (moved by the view's screen shift), so
// one table serves both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The heading lines of the views.
namespace lines {
constexpr std::string_view kPointsHeadingTop =
    "                                         Bonus   Total   Behind   To";
constexpr std::string_view kPointsHeadingColumns =
    "   Pos        Driver             Points  Points  Points  Leader  Next";
constexpr std::string_view kPointsRule =
    "   ------------------------------------------------------------------";
constexpr std::string_view kTotalRacesLine = "                                Total Races:";
constexpr std::string_view kBonusTotalRacesLine = "                               Total Races:";
constexpr std::string_view kLapsRunTotalLine = "                                Total Laps:";
constexpr std::string_view kLapsLedTotalLine = "                                 Total Laps:";
constexpr std::string_view kEmptyLine = "";
constexpr std::string_view kStartPositionTitle =
    "                                             Starting Position";
constexpr std::string_view kFinishPositionTitle =
    "                                            Finishing  Position";
constexpr std::string_view kBestAvgWorstHeading =
    "                    Driver                  Best    Avg   Worst";
constexpr std::string_view kStartsHeading =
    "                    Driver                    Starts    Percent";
constexpr std::string_view kPolesHeading =
    "                    Driver                    Poles     Percent";
constexpr std::string_view kWinsHeading =
    "                    Driver                     Wins     Percent";
constexpr std::string_view kDnfsHeading =
    "                    Driver               Starts  DNFs   Percent";
constexpr std::string_view kBonusHeadingTop =
    "                                                   Percent  of";
constexpr std::string_view kBonusHeadingColumns =
    "                 Driver            Bonus Points  Allowed Awarded";
constexpr std::string_view kLapsRunHeading =
    "                    Driver                   Laps Run   Percent";
constexpr std::string_view kLapsLedHeading =
    "                     Driver                   Laps Led   Percent";
constexpr std::string_view kTop5sHeading =
    "                    Driver                    Top 5's   Percent";
constexpr std::string_view kTop10sHeading =
    "                    Driver                   Top 10's   Percent";
constexpr std::string_view kCategoryRule =
    "                -----------------------------------------------";
constexpr std::string_view kLapsLedRule =
    "                 -----------------------------------------------";
constexpr std::string_view kBonusRule =
    "             ---------------------------------------------------";
}  // namespace lines

// The row templates of the reports. The screen uses them too, except
// for the two rows it lays out differently (kPointsScreenRow, kLapsLedScreenRow).
namespace templates {
constexpr std::string_view kPointsRow =
    "   ###. \\                      \\ #####   #####   #####   #####  #####";
constexpr std::string_view kPositionRow =
    "                \\                          \\ ##   ###.##    ##";
constexpr std::string_view kStartsRow =
    "                \\                          \\   ###       ###.##";
constexpr std::string_view kWinsRow =
    "                \\                          \\  ####       ###.##";
constexpr std::string_view kDnfsRow =
    "                \\                       \\ ###    ###     ###.##";
constexpr std::string_view kBonusRow =
    "             \\                     \\  #####       ###.##  ###.##";
constexpr std::string_view kLapsRunRow =
    "                \\                          \\  #####      ###.##";
constexpr std::string_view kLapsLedRow =
    "                 \\                          \\  #####      ###.##";
constexpr std::string_view kTopFinishesRow =
    "                \\                          \\   ####      ###.##";
// The standings on screen stand 2 columns right of POINTS.TXT.
constexpr std::string_view kPointsScreenRow =
    "     ###. \\                      \\ #####   #####   #####   #####  #####";
// Laps Led on screen: the name and the share 1 column left of LAPS_LED.TXT,
// the count 1 column right of the Laps Run rows.
constexpr std::string_view kLapsLedScreenRow =
    "                \\                          \\   #####     ###.##";
}  // namespace templates

// Which season total follows a "Total ...:" line.
enum class TotalKind { kRaces, kLaps };

// A heading line of a view: its text, and the screen row it stands on
// (0: in the report only).
struct HeadingLine {
  std::string_view text;
  int screen_row = 0;
};

// The heading and row layout of a view with a report, for the report file
// and for the screen.
struct ViewLayout {
  // The "Total ...:" line that starts the report (empty for the standings),
  // with its number; the report follows it with an empty line. On screen
  // row 4.
  std::string_view total_line;
  TotalKind total_kind = TotalKind::kRaces;
  // The remaining heading lines, in the order the report writes them.
  std::array<HeadingLine, 3> headings;
  int heading_count = 0;
  std::string_view report_template;
  std::string_view screen_template;
  // Columns the screen writes the heading lines right (+) or left (-) of the
  // report.
  int screen_shift = 0;
};

// The view's "Total ...:" line followed by NumberText of its total; empty for
// the standings, which have none.
std::string TotalLine(const ViewLayout& layout, int16_t total_races, int16_t total_laps);

// Screen column of a heading line's first non-blank character.
int ScreenColumn(std::string_view line, int screen_shift);
// The line without its leading blanks.
std::string_view WithoutLeadingBlanks(std::string_view line);

}  // namespace qm
