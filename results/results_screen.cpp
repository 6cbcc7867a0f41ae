/*
 * Runs the interactive results screen until the user asks for new files or to exit. A table of
 * controls ties buttons, tabs, arrows and keys to member functions; the loop draws the view, polls
 * until one control triggers, calls its action, and lets the returned Next choose between a full
 * reload, a plain redraw and leaving. Actions and the conditions that show or accept a control
 * share one ResultsState: the season table, the view, the driver and the scroll position. Rows to
 * save or copy are computed anew from that table.
 */
#include "results/results_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/buttons.h"
#include "console/controls.h"
#include "reports/report_files.h"
#include "results/views.h"
#include "season/calculation.h"
#include "text/code_page.h"

namespace qm {

namespace {

// Where the screen goes on after a poll has acted.
enum class Next { kShowResults, kRedrawView, kNewFiles, kExit };

// A scroll step that reaches either end of any list.
constexpr int kWholeList = 32767;
// The rows of the list window, where the wheel scrolls.
constexpr HitArea kListArea = {0, kScreenWidthPx - 1, kArrowUpY, kArrowDownY + kCellHeightPx - 1};
constexpr std::string_view kDigitKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The control table stores pointers to this class's members, so conditions share the signature
// bool(int) const and actions Next(int). The int is a control's value: a view id for a tab, a step
// for an arrow or a driver button; functions that need none leave it unnamed.
class ResultsScreen {
 public:
  // The console and the files are kept by reference and must outlive Run; the callback and the
  // scoring are copied.
  ResultsScreen(Console& console, const DataFiles& files, const SeasonScoring& scoring,
                const std::function<void()>& after_save_all)
      : console_(console), files_(files), after_save_all_(after_save_all) {
    state_.scoring = scoring;
  }

  static std::vector<ShortcutHelp> Shortcuts();

  // Starts with kShowResults so that the table is loaded before the first drawing. After that each
  // action decides: kShowResults reloads and then falls to the same RedrawView that kRedrawView
  // goes to directly, keeping table, driver and scroll position in the second case.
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
  using Key = KeyBinding<ResultsScreen>;
  using TabKeys = std::array<Key, 5>;
  static const ScreenControl kControls[];
  static const Key kPreviousKeys[], kNextKeys[], kSaveSelectedKeys[], kSaveAllKeys[],
      kNewFilesKeys[], kExitKeys[], kUpArrowKeys[], kDownArrowKeys[], kCopyKeys[];
  // One key array per view, at index view - 1, in static storage because the tabs in kControls
  // refer to it.
  static const std::array<TabKeys, kViewCount> kTabKeys;

  // The keys of a view's tab: its digit (0 for view 10), and those that step
  // to the next or previous view, wrapping around.
  static constexpr TabKeys TabKeysOf(int view) {
    constexpr std::string_view kNextHelp = "the next view (after Driver: Points)";
    constexpr std::string_view kPreviousHelp = "the previous view (before Points: Driver)";
    // view % 10 sends view 10 to "0" and leaves 1 to 9 as they are; views 11 to 13 have no digit
    // and are reached by a click or by stepping.
    const std::string_view digit = view <= 10 ? kDigitKeys[view % 10] : std::string_view();
    // Each of the thirteen tabs lists the same four stepping keys; the condition beside a key lets
    // just one tab answer. With Points shown, Tab belongs to the tab of view 2 and Left to that of
    // view 13.
    return {{{digit, "the view of that number (0: view 10)"},
             {"Tab", kNextHelp, &ResultsScreen::IsNextView},
             {"Right", kNextHelp, &ResultsScreen::IsNextView},
             {"Shift+Tab", kPreviousHelp, &ResultsScreen::IsPreviousView},
             {"Left", kPreviousHelp, &ResultsScreen::IsPreviousView}}};
  }

  // A view tab: its caption from the view table, its click area the image's
  // 110 x 13 pixels below the anchor.
  static constexpr ScreenControl Tab(int view, int row, int col, int x_px, int y_px) {
    // The hit area is given as left, right, top, bottom. The Points tab at x 25, y 294 takes 24 to
    // 134 and 295 to 307, which ends above the next row of tabs, whose areas start at 309.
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
            .value = view,
            .keys = kTabKeys[view - 1]};
  }

  // A scroll arrow, drawn by its view: the 21 x 11 pixels below its anchor.
  static constexpr ScreenControl Arrow(int x_px, int y_px, bool (ResultsScreen::*shown)(int) const,
                                       int step, std::span<const Key> keys) {
    // With neither caption nor image, Look returns nullptr and RedrawView leaves the drawing to
    // the view. The same condition serves as shown and accepts, so a hidden arrow does not react
    // either.
    return {.caption = {},
            .x_px = x_px,
            .y_px = y_px,
            .hit = {x_px - 1, x_px + 19, y_px + 1, y_px + 11},
            .press = std::nullopt,
            .shown = shown,
            .accepts = shown,
            .action = &ResultsScreen::Scroll,
            .value = step,
            .repeats_on_right_hold = true,
            .keys = keys};
  }

  ViewKind Kind() const { return ViewOf(state_.view).kind; }

  // Reloads the table in file order and draws the frame on a cleared screen.
  void ShowResults() {
    state_.table = LoadSeason(files_);
    // A position in the old list need not exist in the new one, so both go back to 1. Changing the
    // tab or saving therefore also returns to the top of the list and to the first driver.
    state_.driver_index = 1;
    state_.first_visible_row = 1;
    // RedrawView paints over what is there, so the previous view has to be wiped here, before the
    // title is written.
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
    // The order of the tests matters: a fixed image wins, and what remains with a caption must be
    // a tab, since its value is compared with the view id. With view 3 shown, Finish Pos looks
    // sunken and the other tabs raised.
    if (control.image) return control.image;
    if (control.caption.empty()) return nullptr;
    return control.value == state_.view ? &images::Sunken108x9 : &images::Raised108x9;
  }

  // Polls until a control acts; one poll acts at most once.
  Next PollUntilAction();

  bool Always(int /*unused*/) const { return true; }
  // This and OnDriverPage are never true together: WellFormed in view_table.h demands a report of
  // the other kinds and none of the driver page. That lets Save Selected and Previous occupy the
  // same place on the screen.
  bool HasReport(int /*unused*/) const { return ViewOf(state_.view).HasReport(); }
  bool OnDriverPage(int /*unused*/) const { return Kind() == ViewKind::kDriverPage; }
  // The tab of the present view is drawn but not accepted, so pressing it neither reloads nor
  // loses the scroll position.
  bool IsOtherView(int view) const { return view != state_.view; }
  // The modulo comes before the + 1 because ids start at 1: view 5 gives 6, and view 13 gives 0 +
  // 1 = 1.
  bool IsNextView(int view) const { return view == state_.view % kViewCount + 1; }
  bool IsPreviousView(int view) const {
    // Adding kViewCount - 2 steps back one view without going negative: view 1 gives 12 % 13 + 1 =
    // 13, view 5 gives 16 % 13 + 1 = 4.
    return view == (state_.view + kViewCount - 2) % kViewCount + 1;
  }
  bool PointsArrowsShown(int /*unused*/) const {
    // The standings list every driver, so the driver count decides; a category may leave drivers
    // out and goes by its own row count. A list that just fills the window needs no arrows.
    return Kind() == ViewKind::kStandings && state_.table.DriverCount() > kWindowRows;
  }
  bool CategoryArrowsShown(int /*unused*/) const {
    return Kind() == ViewKind::kCategory && state_.view_row_count > kWindowRows;
  }

  // Writes the current view's whole list, in the order the screen shows it.
  Next SaveSelected(int /*unused*/) {
    SaveViewReport(files_, state_.view, ShownViewRows(), FiguresOf(state_.table, state_.scoring));
    // Set after the save has returned, so a save that throws is not reported as done.
    // PollUntilAction removes the message when the next control triggers.
    console_.SetTitleDetail("saved " + std::string(ViewOf(state_.view).report_file));
    return Next::kShowResults;
  }
  Next SaveAll(int /*unused*/) {
    SaveSummaryReport(files_, state_.scoring);
    // The callback is optional, and calling an empty std::function would throw. It runs once the
    // summary report call has returned.
    if (after_save_all_) after_save_all_();
    console_.SetTitleDetail("saved " + std::string(kSummaryReportFile));
    return Next::kShowResults;
  }
  // A view with a report copies that report's lines, the driver page the
  // lines it shows.
  Next CopyView(int /*unused*/) {
    if (!HasReport(0)) {
      console_.CopyLines(ShownViewLines());
    } else {
      console_.CopyLines(
          ViewReportLines(state_.view, ShownViewRows(), FiguresOf(state_.table, state_.scoring)));
    }
    // Only a redraw: a reload would send the user back to the first driver or the top of the list.
    return Next::kRedrawView;
  }
  std::vector<SeasonRow> ShownViewRows() const {
    // Passes the scoring's tie-break, without which drivers with equal totals could come out in
    // another order and driver_index could point at the wrong one.
    return ViewRows(state_.view, state_.table, state_.scoring.tie_break);
  }
  std::vector<std::string> ShownViewLines() const;
  Next ShowView(int view) {
    state_.view = view;
    console_.HideMouse();
    // A full reload, since the new view needs a cleared screen and its positions at 1. RedrawView
    // shows the mouse again at its end.
    return Next::kShowResults;
  }
  Next LeaveForNewFiles(int /*unused*/) { return Next::kNewFiles; }
  Next LeaveProgram(int /*unused*/) { return Next::kExit; }
  // A step moves the window at most to either end of the list.
  Next Scroll(int step) {
    const int count =
        Kind() == ViewKind::kStandings ? state_.table.DriverCount() : state_.view_row_count;
    // The last valid first row is the one that still fills the window: 30 drivers in a window of
    // 12 give 30 - 12 + 1 = 19, so End moves from row 5 to 19. For a list shorter than the window
    // the difference is zero or less, and max keeps the upper bound at 1, as clamp requires it not
    // to lie below the lower one.
    state_.first_visible_row =
        std::clamp(state_.first_visible_row + step, 1, std::max(1, count - kWindowRows + 1));
    console_.HideMouse();
    return Next::kRedrawView;
  }
  Next StepDriver(int step) {
    state_.driver_index += step;
    return Next::kRedrawView;
  }

  Console& console_;
  const DataFiles& files_;
  std::function<void()> after_save_all_;
  ResultsState state_;
};

constexpr std::string_view kPreviousDriverHelp = "on the Driver view: Previous";
constexpr std::string_view kNextDriverHelp = "on the Driver view: Next";
// Up, PageUp and the wheel are bound to the arrows too. There is no clash, because Previous and
// Next are accepted on the driver page alone and the arrows on the other kinds of view.
const ResultsScreen::Key ResultsScreen::kPreviousKeys[] = {
    {"Up", kPreviousDriverHelp}, {"PageUp", kPreviousDriverHelp}, {kWheelUp, kPreviousDriverHelp}};
const ResultsScreen::Key ResultsScreen::kNextKeys[] = {
    {"Down", kNextDriverHelp}, {"PageDown", kNextDriverHelp}, {kWheelDown, kNextDriverHelp}};
const ResultsScreen::Key ResultsScreen::kSaveSelectedKeys[] = {{"Ctrl+S", "Save Selected"}};
const ResultsScreen::Key ResultsScreen::kSaveAllKeys[] = {{"Ctrl+Shift+S", "Save All"}};
const ResultsScreen::Key ResultsScreen::kNewFilesKeys[] = {{"Ctrl+N", "New Files"}};
const ResultsScreen::Key ResultsScreen::kExitKeys[] = {{"Escape", "Exit"}, {"Ctrl+Q", "Exit"}};
constexpr std::string_view kListWheelHelp = "the wheel over the list: a row a notch";
// A binding may carry its own value, which then reaches Scroll in place of the arrow's -1: PageUp
// passes -kWindowRows, Home -kWholeList. The wheel leaves the value unset and is tied to the list
// area.
const ResultsScreen::Key ResultsScreen::kUpArrowKeys[] = {
    {"Up", "one row up"},
    {"PageUp", "twelve rows up", nullptr, -kWindowRows},
    {"Home", "the top of the list", nullptr, -kWholeList},
    {kWheelUp, kListWheelHelp, nullptr, std::nullopt, kListArea}};
const ResultsScreen::Key ResultsScreen::kDownArrowKeys[] = {
    {"Down", "one row down"},
    {"PageDown", "twelve rows down", nullptr, kWindowRows},
    {"End", "the end of the list", nullptr, kWholeList},
    {kWheelDown, kListWheelHelp, nullptr, std::nullopt, kListArea}};
const ResultsScreen::Key ResultsScreen::kCopyKeys[] = {
    {"Ctrl+C", "copy the view to the clipboard as text"}};
// Must stay above kControls, whose Tab entries use it: variables of one file are initialized in
// the order of their definitions.
const std::array<ResultsScreen::TabKeys, kViewCount> ResultsScreen::kTabKeys = [] {
  std::array<TabKeys, kViewCount> keys;
  for (int view = 1; view <= kViewCount; ++view) keys[view - 1] = TabKeysOf(view);
  return keys;
}();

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
     .value = -1,
     .keys = kPreviousKeys},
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
     .value = +1,
     .keys = kNextKeys},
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
     .action = &ResultsScreen::SaveSelected,
     .keys = kSaveSelectedKeys},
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
     .action = &ResultsScreen::SaveAll,
     .keys = kSaveAllKeys},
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
     .action = &ResultsScreen::LeaveForNewFiles,
     .keys = kNewFilesKeys},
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
     .action = &ResultsScreen::LeaveProgram,
     .keys = kExitKeys},
    Arrow(kPointsArrowsX, kArrowUpY, &ResultsScreen::PointsArrowsShown, -1, kUpArrowKeys),
    Arrow(kPointsArrowsX, kArrowDownY, &ResultsScreen::PointsArrowsShown, +1, kDownArrowKeys),
    Arrow(kCategoryArrowsX, kArrowUpY, &ResultsScreen::CategoryArrowsShown, -1, kUpArrowKeys),
    Arrow(kCategoryArrowsX, kArrowDownY, &ResultsScreen::CategoryArrowsShown, +1, kDownArrowKeys),
    {.caption = {},  // no button: a key copies
     .hit = kNoHitArea,
     .shown = &ResultsScreen::Always,
     .accepts = &ResultsScreen::Always,
     .action = &ResultsScreen::CopyView,
     .keys = kCopyKeys},
};

// Built from the same table that the poll searches, so a key added to a control also reaches the
// help.
std::vector<ShortcutHelp> ResultsScreen::Shortcuts() {
  return ShortcutList<ResultsScreen, Next>(kControls);
}

// DrawView comes first and is handed state_, which the conditions and Look then read; the buttons
// and tabs go on top of the view. The mouse is shown last, when the drawing is finished.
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
    const auto trigger = TriggeredControl<ResultsScreen, Next>(kControls, *this, poll);
    if (!trigger) continue;
    console_.SetTitleDetail({});  // what the last action said is over
    PressControl(console_, *trigger.control);
    // Passes the trigger's value, not the control's own: PageDown triggers the down arrow, whose
    // value is +1, yet has to scroll by a whole window.
    return (this->*trigger.control->action)(trigger.value);
  }
}

// The driver page's rows as the screen shows them, without the empty rows
// around them, the blank columns on their left and trailing blanks.
std::vector<std::string> ResultsScreen::ShownViewLines() const {
  // Leaves out the title on row 2 and the buttons and tabs, which begin on row 20.
  constexpr int kFirstViewRow = 4, kLastViewRow = 19;
  std::vector<std::string> lines;
  for (int row = kFirstViewRow; row <= kLastViewRow; ++row) {
    std::string line;
    for (int col = 1; col <= kTextCols; ++col) {
      // A cell holding '\0' counts as a blank; kept as it is, it would stop the trimming below and
      // end up in the copied text.
      const char c = console_.display().Cell(row, col);
      line += c == '\0' ? ' ' : c;
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased and counts as empty below.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
  // The smallest indent of the non-empty lines is cut from all of them, which keeps their
  // alignment: indents of 10 and 14 become 0 and 4.
  size_t indent = kTextCols;
  for (const std::string& line : lines) {
    if (!line.empty()) indent = std::min(indent, line.find_first_not_of(' '));
  }
  // Cut before converting: here one byte is still one screen column, while in UTF-8 a character
  // can take several bytes.
  for (std::string& line : lines) {
    line.erase(0, std::min(indent, line.size()));
    line = CodePage437ToUtf8(line);
  }
  // The driver's name as the season holds it, not as code page 437 shows it.
  const std::vector<SeasonRow> rows = ShownViewRows();
  // Without a driver at this index, as in an empty season, the lines stay as read from the screen.
  if (state_.driver_index >= 1 && state_.driver_index <= static_cast<int>(rows.size())) {
    const std::string& name = rows[state_.driver_index - 1].driver_name;
    // Takes the name through the picture and back to UTF-8 to get the text the converted lines
    // contain. If no line holds it in full, nothing is replaced; otherwise only the first match
    // is, with the prefix keeping the search off other text equal to the name.
    const std::string shown = "Driver: " + CodePage437ToUtf8(CodePage437Picture(name));
    for (std::string& line : lines) {
      const size_t at = line.find(shown);
      if (at == std::string::npos) continue;
      line.replace(at, shown.size(), "Driver: " + name);
      break;
    }
  }
  return lines;
}

}  // namespace

// Blocks until the user leaves the screen; the temporary object, and with it the state, lives just
// as long.
ResultsExit RunResultsScreen(Console& console, const DataFiles& files, const SeasonScoring& scoring,
                             const std::function<void()>& after_save_all) {
  return ResultsScreen(console, files, scoring, after_save_all).Run();
}

// Needs no console or files, because the control table is static.
std::vector<ShortcutHelp> ResultsShortcuts() { return ResultsScreen::Shortcuts(); }

}  // namespace qm
