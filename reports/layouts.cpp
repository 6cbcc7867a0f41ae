#include "reports/layouts.h"

#include "console/format.h"
#include "host/run_error.h"

namespace qm {

namespace {

using namespace lines;
using namespace templates;

const std::array<ViewLayout, 12> kLayouts = {{
    {1,
     "POINTS.TXT",
     {},
     TotalKind::kRaces,
     {{{P1, 4}, {P2, 5}, {P3, 6}}},
     3,
     RP,
     kPointsScreenRow,
     2},
    {2, "AVSTART.TXT", R32, TotalKind::kRaces, {{{S1, 0}, {BAW, 5}, {D16, 6}}}, 3, RA, RA, 0},
    {3, "AVFINISH.TXT", R32, TotalKind::kRaces, {{{F1, 0}, {BAW, 5}, {D16, 6}}}, 3, RA, RA, 0},
    {4, "STARTS.TXT", R32, TotalKind::kRaces, {{{ST, 5}, {D16, 6}}}, 2, RS, RS, 0},
    {5, "POLES.TXT", R32, TotalKind::kRaces, {{{PO, 5}, {D16, 6}}}, 2, RS, RS, 0},
    {6, "WINS.TXT", R32, TotalKind::kRaces, {{{WI, 5}, {D16, 6}}}, 2, RW, RW, 0},
    {7, "DNFS.TXT", R32, TotalKind::kRaces, {{{DN, 5}, {D16, 6}}}, 2, RD, RD, 0},
    {8, "BPOINTS.TXT", R31, TotalKind::kRaces, {{{B1, 4}, {B2, 5}, {D13, 6}}}, 3, RB, RB, 0},
    {9, "LAPS_RUN.TXT", L32, TotalKind::kLaps, {{{LR, 5}, {D16, 6}}}, 2, RL, RL, 0},
    // The screen writes the Laps Led headings 1 column left of the report.
    {10,
     "LAPS_LED.TXT",
     L33,
     TotalKind::kLaps,
     {{{LL, 5}, {D17, 6}}},
     2,
     RLL,
     kLapsLedScreenRow,
     -1},
    {11, "TOP5S.TXT", R32, TotalKind::kRaces, {{{T5, 5}, {D16, 6}}}, 2, RT, RT, 0},
    {12, "TOP10S.TXT", R32, TotalKind::kRaces, {{{T10, 5}, {D16, 6}}}, 2, RT, RT, 0},
}};

size_t LeadingBlanks(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

}  // namespace

const ViewLayout& LayoutOfView(int view) {
  if (view < 1 || view > static_cast<int>(kLayouts.size())) throw RunError(kIllegalFunctionCall);
  return kLayouts[view - 1];
}

std::string TotalLine(const ViewLayout& layout, int16_t total_races, int16_t total_laps) {
  if (layout.total_line.empty()) return {};
  const int16_t total = layout.total_kind == TotalKind::kLaps ? total_laps : total_races;
  return std::string(layout.total_line) + NumberText(total);
}

int ScreenColumn(std::string_view line, int screen_shift) {
  return static_cast<int>(LeadingBlanks(line)) + 1 + screen_shift;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  return line.substr(LeadingBlanks(line));
}

}  // namespace qm
