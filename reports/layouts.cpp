/*
 * Turns one heading line into a screen column and blank-free text, and joins a layout's total line
 * with the season's race or lap count.
 */
#include "reports/layouts.h"

#include "text/format.h"

namespace qm {

namespace {

size_t LeadingBlanks(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

}  // namespace

std::string TotalLine(const ViewLayout& layout, int16_t total_races, int16_t total_laps) {
  if (layout.total_line.empty()) return {};
  const int16_t total = layout.total_kind == TotalKind::kLaps ? total_laps : total_races;
  return std::string(layout.total_line) + NumberText(total);
}

int ScreenColumn(std::string_view line, int screen_shift) {
  // Columns count from 1: three blanks and a shift of 2 give column 6.
  return static_cast<int>(LeadingBlanks(line)) + 1 + screen_shift;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  return line.substr(LeadingBlanks(line));
}

}  // namespace qm
