#include "results/results_screen.h"

#include <array>
#include <string_view>

#include "console/buttons.h"
#include "reports/report_files.h"
#include "results/views.h"
#include "season/calculation.h"

namespace qm {

namespace {

// An inclusive pixel rectangle.
struct Area {
  int x0, x1, y0, y1;
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A button of the screen: caption cell, image anchor and click area.
struct Control {
  std::string_view caption;
  int row, col;
  int x_px, y_px;
  Area area;
};

// A view tab: its caption from the view table, its click area the image's
// 110 x 13 pixels under the anchor's row.
constexpr Control Tab(int view, int row, int col, int x_px, int y_px) {
  return {AllViews()[view - 1].caption,
          row,
          col,
          x_px,
          y_px,
          {x_px - 1, x_px + 109, y_px + 1, y_px + 13}};
}

// The view tabs, tab n selecting view n.
constexpr std::array<Control, kViewCount> kTabs = {{
    Tab(kPointsView, 22, 8, 25, 294),
    Tab(kStartPositionView, 22, 21, 145, 294),
    Tab(kFinishPositionView, 22, 36, 265, 294),
    Tab(kStartsView, 22, 53, 385, 294),
    Tab(kPolesView, 22, 68, 505, 294),
    Tab(kWinsView, 23, 9, 25, 308),
    Tab(kDnfsView, 23, 24, 145, 308),
    Tab(kBonusPointsView, 23, 35, 265, 308),
    Tab(kLapsRunView, 23, 52, 385, 308),
    Tab(kLapsLedView, 23, 67, 505, 308),
    Tab(kTop5sView, 24, 7, 25, 322),
    Tab(kTop10sView, 24, 22, 145, 322),
    Tab(kDriverView, 24, 38, 265, 322),
}};
constexpr Control kSaveSelected = {"Save Selected", 20, 26, 196, 265, {195, 305, 266, 278}};
constexpr Control kSaveAll = {"Save All", 20, 44, 322, 265, {321, 429, 266, 278}};
constexpr Control kNewFiles = {"New  Files", 24, 51, 385, 322, {384, 494, 323, 335}};
constexpr Control kExit = {"Exit", 24, 69, 505, 322, {504, 614, 323, 335}};
constexpr Control kPrevious = {"Previous", 20, 31, 237, 265, {236, 308, 266, 276}};
constexpr Control kNext = {"Next", 20, 45, 330, 265, {329, 401, 266, 276}};

// The scroll arrows, in the order they are tested: those of the standings,
// then those of the category views.
struct Arrow {
  bool points_view;  // the standings' pair, else the category views' pair
  int step;          // rows the window moves
  Area area;
};
constexpr std::array<Arrow, 4> kArrows = {{
    {true, -1, {585, 605, 85, 95}},
    {true, +1, {585, 605, 239, 249}},
    {false, -1, {519, 539, 85, 95}},
    {false, +1, {519, 539, 239, 249}},
}};

// Row 24 captions are written without ending the line.
constexpr int kLastRow = 24;
constexpr int kPressedSave = 8;
constexpr int kPressedLeave = 6;  // New Files and Exit
constexpr int kPressedStep = 4;

// Where the screen goes on after a poll has acted.
enum class Next { kShowResults, kRedrawView, kNewFiles, kExit };

class ResultsScreen {
 public:
  ResultsScreen(Console& console, const DataFiles& files, int16_t bonus_awarded)
      : console_(console), files_(files) {
    state_.bonus_awarded = bonus_awarded;
  }

  ResultsExit Run() {
    Next next = Next::kShowResults;
    for (;;) {
      switch (next) {
        case Next::kNewFiles:
          return ResultsExit::kNewFiles;
        case Next::kExit:
          return ResultsExit::kExit;
        case Next::kShowResults:
          ShowResults();
          break;
        case Next::kRedrawView:
          break;
      }
      RedrawView();
      next = PollUntilAction();
    }
  }

 private:
  bool HasReport() const { return ViewOf(state_.view).HasReport(); }

  // Reloads the table in file order and draws the frame on a cleared screen.
  void ShowResults() {
    state_.table = LoadSeason(files_);
    state_.driver_index = 1;
    state_.first_visible_row = 1;
    console_.ClearScreen();
    console_.SetTextColor(7);
    console_.SetBackground(9);
    console_.SetTextCursor(2, 30);
    console_.WriteText("Season Point Summary", true);
    console_.SetPen(28, 8);
    console_.DrawTurtle(images::Raised584x20);
  }

  // Draws the view and the controls over the present screen.
  void RedrawView() {
    DrawView(console_, state_);
    if (HasReport()) {
      Draw(kSaveSelected, images::Raised108x10);
      Draw(kSaveAll, images::Raised108x10);
    }
    for (int tab = 1; tab <= kViewCount; ++tab) {
      Draw(kTabs[tab - 1], tab == state_.view ? images::Sunken108x9 : images::Raised108x9);
    }
    Draw(kNewFiles, images::Raised108x9);
    Draw(kExit, images::Raised108x9);
    console_.ShowMouse();
  }

  void Draw(const Control& control, const std::string& image) {
    DrawButton(console_, control.row, control.col, control.caption, control.x_px, control.y_px,
               image, control.row != kLastRow);
  }

  void Press(const Control& control, int style, bool wait) {
    PressButton(console_, control.row, control.col, control.caption, control.x_px, control.y_px,
                style, wait);
  }

  // Polls until a control acts; one poll acts at most once.
  Next PollUntilAction() {
    for (;;) {
      const PointerPoll poll = console_.MouseStatus();
      const bool click = poll.left_presses != 0;
      const int x = poll.x_px, y = poll.y_px;
      if (click && HasReport()) {
        if (kSaveSelected.area.Holds(x, y)) {
          Press(kSaveSelected, kPressedSave, false);
          SaveSelected();
          return Next::kShowResults;
        }
        if (kSaveAll.area.Holds(x, y)) {
          Press(kSaveAll, kPressedSave, false);
          SaveSummaryReport(files_, state_.bonus_awarded);
          return Next::kShowResults;
        }
      }
      if (click) {
        for (int tab = 1; tab <= kViewCount; ++tab) {
          if (tab == state_.view || !kTabs[tab - 1].area.Holds(x, y)) continue;
          state_.view = tab;
          console_.HideMouse();
          return Next::kShowResults;
        }
        if (kNewFiles.area.Holds(x, y)) {
          Press(kNewFiles, kPressedLeave, true);
          return Next::kNewFiles;
        }
        if (kExit.area.Holds(x, y)) {
          Press(kExit, kPressedLeave, true);
          return Next::kExit;
        }
        if (Scroll(x, y)) return Next::kRedrawView;
      }
      // The right button held alone scrolls on every poll.
      if (poll.buttons == 2 && Scroll(x, y)) return Next::kRedrawView;
      if (click && ViewOf(state_.view).kind == ViewKind::kDriverPage) {
        if (kPrevious.area.Holds(x, y)) {
          Press(kPrevious, kPressedStep, false);
          --state_.driver_index;
          return Next::kRedrawView;
        }
        if (kNext.area.Holds(x, y)) {
          Press(kNext, kPressedStep, false);
          ++state_.driver_index;
          return Next::kRedrawView;
        }
      }
    }
  }

  bool ArrowsShown(bool points_view) const {
    const ViewKind kind = ViewOf(state_.view).kind;
    if (points_view) {
      return kind == ViewKind::kStandings && state_.table.DriverCount() > kWindowRows;
    }
    return kind == ViewKind::kCategory && state_.view_row_count > kWindowRows;
  }

  bool Scroll(int x, int y) {
    for (const Arrow& arrow : kArrows) {
      if (!ArrowsShown(arrow.points_view) || !arrow.area.Holds(x, y)) continue;
      state_.first_visible_row += arrow.step;
      console_.HideMouse();
      return true;
    }
    return false;
  }

  // Writes the current view's whole list, in the order the screen shows it.
  void SaveSelected() {
    SaveViewReport(files_, state_.view, ViewRows(state_.view, state_.table),
                   FiguresOf(state_.table, state_.bonus_awarded));
  }

  Console& console_;
  const DataFiles& files_;
  ResultsState state_;
};

}  // namespace

ResultsExit RunResultsScreen(Console& console, const DataFiles& files, int16_t bonus_awarded) {
  return ResultsScreen(console, files, bonus_awarded).Run();
}

}  // namespace qm
