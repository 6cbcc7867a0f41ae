// The content of the thirteen views of the results screen, drawn into rows 4
// to 20 over what the screen shows (text cells are opaque; nothing is
// cleared here).
#pragma once

#include <cstdint>

#include "console/screen.h"
#include "season/season.h"

namespace qm {

constexpr int kViewCount = 13;
constexpr int kPointsView = 1;
constexpr int kDriverView = 13;
constexpr int kWindowRows = 12;  // list rows shown at once

// The state of the results screen.
struct ResultsState {
  // The season table: in file order after a reload; the drawing of a view
  // leaves it in that view's order, and for views 2 to 12 holds the view's
  // list in rows 1..view_row_count.
  SeasonTable table;
  int16_t bonus_awarded = 0;
  int view = kPointsView;
  int first_visible_row = 1;  // first row of the 12-row window, from 1
  int view_row_count = 0;     // rows of the category view last drawn
  int driver_index = 1;       // standings place of the driver of view 13
};

// Draws view state.view (1..13) and leaves the table in its order. Views 1 to
// 12 keep first_visible_row inside their list; views 2 to 12 set
// view_row_count; view 13 wraps driver_index around the table.
void DrawView(Console& console, ResultsState& state);

}  // namespace qm
