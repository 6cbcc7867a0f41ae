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

// The heading lines, named by their labels.
namespace lines {
constexpr std::string_view P1 =
    "                                         Bonus   Total   Behind   To";
constexpr std::string_view P2 =
    "   Pos        Driver             Points  Points  Points  Leader  Next";
constexpr std::string_view P3 =
    "   ------------------------------------------------------------------";
constexpr std::string_view R32 = "                                Total Races:";
constexpr std::string_view R31 = "                               Total Races:";
constexpr std::string_view L32 = "                                Total Laps:";
constexpr std::string_view L33 = "                                 Total Laps:";
constexpr std::string_view E = "";
constexpr std::string_view S1 = "                                             Starting Position";
constexpr std::string_view F1 = "                                            Finishing  Position";
constexpr std::string_view BAW = "                    Driver                  Best    Avg   Worst";
constexpr std::string_view ST = "                    Driver                    Starts    Percent";
constexpr std::string_view PO = "                    Driver                    Poles     Percent";
constexpr std::string_view WI = "                    Driver                     Wins     Percent";
constexpr std::string_view DN = "                    Driver               Starts  DNFs   Percent";
constexpr std::string_view B1 = "                                                   Percent  of";
constexpr std::string_view B2 = "                 Driver            Bonus Points  Allowed Awarded";
constexpr std::string_view LR = "                    Driver                   Laps Run   Percent";
constexpr std::string_view LL = "                     Driver                   Laps Led   Percent";
constexpr std::string_view T5 = "                    Driver                    Top 5's   Percent";
constexpr std::string_view T10 = "                    Driver                   Top 10's   Percent";
constexpr std::string_view D16 = "                -----------------------------------------------";
constexpr std::string_view D17 = "                 -----------------------------------------------";
constexpr std::string_view D13 = "             ---------------------------------------------------";
}  // namespace lines

// The row templates, named by their labels. The screen uses them too, except
// for the two rows it lays out differently (kPointsScreenRow, kLapsLedScreenRow).
namespace templates {
constexpr std::string_view RP =
    "   ###. \\                      \\ #####   #####   #####   #####  #####";
constexpr std::string_view RA = "                \\                          \\ ##   ###.##    ##";
constexpr std::string_view RS = "                \\                          \\   ###       ###.##";
constexpr std::string_view RW = "                \\                          \\  ####       ###.##";
constexpr std::string_view RD = "                \\                       \\ ###    ###     ###.##";
constexpr std::string_view RB =
    "             \\                     \\  #####       ###.##  ###.##";
constexpr std::string_view RL = "                \\                          \\  #####      ###.##";
constexpr std::string_view RLL =
    "                 \\                          \\  #####      ###.##";
constexpr std::string_view RT = "                \\                          \\   ####      ###.##";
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

// The layout of view 1..12: the lines before the rows and the row template,
// for the report file and for the screen.
struct ViewLayout {
  int view = 0;
  std::string_view report_file;
  // The "Total ...:" line that starts the report (empty for view 1), with its
  // number; the report follows it with an empty line. On screen row 4.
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

// Layout of view 1..12.
const ViewLayout& LayoutOfView(int view);

// The view's "Total ...:" line followed by NumberText of its total; empty for
// the standings, which have none.
std::string TotalLine(const ViewLayout& layout, int16_t total_races, int16_t total_laps);

// Screen column of a heading line's first non-blank character.
int ScreenColumn(std::string_view line, int screen_shift);
// The line without its leading blanks.
std::string_view WithoutLeadingBlanks(std::string_view line);

}  // namespace qm
