#include "results/results_screen.h"

#include <string_view>

#include "console/buttons.h"
#include "console/controls.h"
#include "reports/report_files.h"
#include "results/views.h"
#include "season/calculation.h"

namespace qm {

namespace {

// Where the screen goes on after a poll has acted.
enum class Next { kShowResults, kRedrawView, kNewFiles, kExit };

class ResultsScreen {
 public:
  ResultsScreen(Console& console, const DataFiles& files, const SeasonScoring& scoring)
      : console_(console), files_(files) {
    state_.scoring = scoring;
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
  using ScreenControl = Control<ResultsScreen, Next>;
  static const ScreenControl kControls[];

  // A view tab: its caption from the view table, its click area the image's
  // 110 x 13 pixels below the anchor.
  static constexpr ScreenControl Tab(int view, int row, int col, int x_px, int y_px) {
    return {.caption = AllViews()[view - 1].caption,
            .row = row,
            .col = col,
            .x_px = x_px,
            .y_px = y_px,
            .hit = {x_px - 1, x_px + 109, y_px + 1, y_px + 13},
            .press = std::nullopt,  // a tab acts at once
            .shown = &ResultsScreen::Always,
            .accepts = &ResultsScreen::IsOtherView,
            .action = &ResultsScreen::ShowView,
            .value = view};
  }

  // A scroll arrow, drawn by its view: the 21 x 11 pixels below its anchor.
  static constexpr ScreenControl Arrow(int x_px, int y_px, bool (ResultsScreen::*shown)(int) const,
                                       int step) {
    return {.caption = {},
            .x_px = x_px,
            .y_px = y_px,
            .hit = {x_px - 1, x_px + 19, y_px + 1, y_px + 11},
            .press = std::nullopt,
            .shown = shown,
            .accepts = shown,
            .action = &ResultsScreen::Scroll,
            .value = step,
            .repeats_on_right_hold = true};
  }

  ViewKind Kind() const { return ViewOf(state_.view).kind; }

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
  void RedrawView();

  // The raised look of a control; nullptr for the arrows, which the view
  // draws.
  const std::string* Look(const ScreenControl& control) const {
    if (control.image) return control.image;
    if (control.caption.empty()) return nullptr;
    return control.value == state_.view ? &images::Sunken108x9 : &images::Raised108x9;
  }

  // Polls until a control acts; one poll acts at most once.
  Next PollUntilAction();

  bool Always(int /*unused*/) const { return true; }
  bool HasReport(int /*unused*/) const { return ViewOf(state_.view).HasReport(); }
  bool OnDriverPage(int /*unused*/) const { return Kind() == ViewKind::kDriverPage; }
  bool IsOtherView(int view) const { return view != state_.view; }
  bool PointsArrowsShown(int /*unused*/) const {
    return Kind() == ViewKind::kStandings && state_.table.DriverCount() > kWindowRows;
  }
  bool CategoryArrowsShown(int /*unused*/) const {
    return Kind() == ViewKind::kCategory && state_.view_row_count > kWindowRows;
  }

  // Writes the current view's whole list, in the order the screen shows it.
  Next SaveSelected(int /*unused*/) {
    SaveViewReport(files_, state_.view,
                   ViewRows(state_.view, state_.table, state_.scoring.tie_break),
                   FiguresOf(state_.table, state_.scoring));
    return Next::kShowResults;
  }
  Next SaveAll(int /*unused*/) {
    SaveSummaryReport(files_, state_.scoring);
    return Next::kShowResults;
  }
  Next ShowView(int view) {
    state_.view = view;
    console_.HideMouse();
    return Next::kShowResults;
  }
  Next LeaveForNewFiles(int /*unused*/) { return Next::kNewFiles; }
  Next LeaveProgram(int /*unused*/) { return Next::kExit; }
  Next Scroll(int step) {
    state_.first_visible_row += step;
    console_.HideMouse();
    return Next::kRedrawView;
  }
  Next StepDriver(int step) {
    state_.driver_index += step;
    return Next::kRedrawView;
  }

  Console& console_;
  const DataFiles& files_;
  ResultsState state_;
};

// In drawing order. Controls that can be shown together do not overlap, so
// the order of the tests does not change which control a poll reaches.
const ResultsScreen::ScreenControl ResultsScreen::kControls[] = {
    {.caption = "Previous",
     .row = 20,
     .col = 31,
     .x_px = 237,
     .y_px = 265,
     .hit = {236, 308, 266, 276},
     .image = &images::Raised70x10,
     .press = PressStyle::kSunken70x10,
     .shown = &ResultsScreen::OnDriverPage,
     .accepts = &ResultsScreen::OnDriverPage,
     .action = &ResultsScreen::StepDriver,
     .value = -1},
    {.caption = "Next",
     .row = 20,
     .col = 45,
     .x_px = 330,
     .y_px = 265,
     .hit = {329, 401, 266, 276},
     .image = &images::Raised70x10,
     .press = PressStyle::kSunken70x10,
     .shown = &ResultsScreen::OnDriverPage,
     .accepts = &ResultsScreen::OnDriverPage,
     .action = &ResultsScreen::StepDriver,
     .value = +1},
    {.caption = "Save Selected",
     .row = 20,
     .col = 26,
     .x_px = 196,
     .y_px = 265,
     .hit = {195, 305, 266, 278},
     .image = &images::Raised108x10,
     .press = PressStyle::kSunken108x10Save,
     .shown = &ResultsScreen::HasReport,
     .accepts = &ResultsScreen::HasReport,
     .action = &ResultsScreen::SaveSelected},
    {.caption = "Save All",
     .row = 20,
     .col = 44,
     .x_px = 322,
     .y_px = 265,
     .hit = {321, 429, 266, 278},
     .image = &images::Raised108x10,
     .press = PressStyle::kSunken108x10Save,
     .shown = &ResultsScreen::HasReport,
     .accepts = &ResultsScreen::HasReport,
     .action = &ResultsScreen::SaveAll},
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
    {.caption = "New  Files",
     .row = 24,
     .col = 51,
     .x_px = 385,
     .y_px = 322,
     .hit = {384, 494, 323, 335},
     .image = &images::Raised108x9,
     .press = PressStyle::kSunken108x9,
     .press_wait = true,
     .shown = &ResultsScreen::Always,
     .accepts = &ResultsScreen::Always,
     .action = &ResultsScreen::LeaveForNewFiles},
    {.caption = "Exit",
     .row = 24,
     .col = 69,
     .x_px = 505,
     .y_px = 322,
     .hit = {504, 614, 323, 335},
     .image = &images::Raised108x9,
     .press = PressStyle::kSunken108x9,
     .press_wait = true,
     .shown = &ResultsScreen::Always,
     .accepts = &ResultsScreen::Always,
     .action = &ResultsScreen::LeaveProgram},
    Arrow(kPointsArrowsX, kArrowUpY, &ResultsScreen::PointsArrowsShown, -1),
    Arrow(kPointsArrowsX, kArrowDownY, &ResultsScreen::PointsArrowsShown, +1),
    Arrow(kCategoryArrowsX, kArrowUpY, &ResultsScreen::CategoryArrowsShown, -1),
    Arrow(kCategoryArrowsX, kArrowDownY, &ResultsScreen::CategoryArrowsShown, +1),
};

void ResultsScreen::RedrawView() {
  DrawView(console_, state_);
  for (const ScreenControl& control : kControls) {
    if (!(this->*control.shown)(control.value)) continue;
    if (const std::string* image = Look(control)) DrawControl(console_, control, *image);
  }
  console_.ShowMouse();
}

Next ResultsScreen::PollUntilAction() {
  for (;;) {
    const PointerPoll poll = console_.MouseStatus();
    const ScreenControl* control = TriggeredControl<ResultsScreen, Next>(kControls, *this, poll);
    if (!control) continue;
    PressControl(console_, *control);
    return (this->*control->action)(control->value);
  }
}

}  // namespace

ResultsExit RunResultsScreen(Console& console, const DataFiles& files,
                             const SeasonScoring& scoring) {
  return ResultsScreen(console, files, scoring).Run();
}

}  // namespace qm
