// The content of the thirteen views of the results screen, drawn into rows 4
// to 20 over what the screen shows (text cells are opaque; nothing is
// cleared here).
#pragma once

#include <cstdint>

#include "console/screen.h"
#include "reports/view_table.h"
#include "season/season.h"

namespace qm {

constexpr int kWindowRows = 12;  // list rows shown at once
// The anchors of the scroll arrows: the standings' pair and the category
// views' pair, each level with the first and the last row of the window.
constexpr int kPointsArrowsX = 586;
constexpr int kCategoryArrowsX = 520;
constexpr int kArrowUpY = 84;
constexpr int kArrowDownY = 238;

// The state of the results screen.
struct ResultsState {
  // The season table in file order; each view draws its ViewRows.
  SeasonTable table;
  SeasonScoring scoring;  // the figures and tie-break of the calculation
  int view = kPointsView;
  int first_visible_row = 1;  // first row of the 12-row window, from 1
  int view_row_count = 0;     // rows of the category view last drawn
  int driver_index = 1;       // standings place of the driver page's driver
};

// Draws view state.view. The standings and the category views keep
// first_visible_row inside their list; the category views set view_row_count;
// the driver page wraps driver_index around the table (its Previous and Next
// buttons belong to the screen's controls).
void DrawView(Console& console, ResultsState& state);

}  // namespace qm
