#include "discovery/selection.h"

#include <algorithm>
#include <functional>

#include "console/buttons.h"

namespace qm {

std::string FindDataDir(Console& console) {
  console.ResetPointer();
  console.SetPointerRatio(4, 8);
  return DataFiles::CurrentDirectory();
}

std::vector<std::string> ScanStandingsFiles(Console& console, DataFiles& files) {
  std::vector<std::string> found = files.ListStandingsFiles(500);
  if (found.empty()) {
    console.SoundBell();
    console.SetTextCursor(15, 28);
    console.WriteText("No *.STN files were found.", true);
  }
  return found;
}

namespace {

constexpr int kFilesPerPage = 64;
constexpr int kFilesPerRow = 8;

// An open rectangle: hit when x and y lie strictly between the bounds.
struct HitBox {
  int x_min, x_max, y_min, y_max;
  bool Contains(int x, int y) const { return x > x_min && x < x_max && y > y_min && y < y_max; }
};

// File button k (1..64) of a page: eight to a row, eight rows.
struct FileButton {
  int row, col;    // caption cell
  int x_px, y_px;  // image anchor
  HitBox hit;
};

FileButton FileButtonAt(int k) {
  const int c = (k - 1) % kFilesPerRow, r = (k - 1) / kFilesPerRow;
  return {4 + 2 * r,
          2 + 10 * c,
          6 + 80 * c,
          41 + 28 * r,
          {4 + 80 * c, 76 + 80 * c, 41 + 28 * r, 55 + 28 * r}};
}

class SelectionScreen {
 public:
  SelectionScreen(Console& console, const std::vector<std::string>& found)
      : console_(console), found_(found), selected_(found.size(), false) {}

  SelectionResult Run();

 private:
  enum class Outcome { kStay, kCalculate, kExit };

  // One of the buttons below the file grid.
  struct Control {
    const char* caption;
    int row, col;
    int x_px, y_px;
    HitBox hit;
    const std::string* image;  // nullptr: raised with a choice, else sunken
    int press_style;
    bool press_wait;
    bool (SelectionScreen::*shown)() const;
    bool (SelectionScreen::*accepts)() const;
    Outcome (SelectionScreen::*action)();
  };
  static const Control kControls[];

  int FoundCount() const { return static_cast<int>(found_.size()); }
  int PageCount() const { return std::min(kFilesPerPage, FoundCount() - page_start_); }
  bool Always() const { return true; }
  bool HasPrevPage() const { return page_start_ > 0; }
  bool HasNextPage() const { return FoundCount() > page_start_ + kFilesPerPage; }
  bool HasChoice() const { return !chosen_.empty(); }

  void Draw();
  void DrawFileButton(int k);
  const std::string& ControlImage(const Control& control) const;
  Outcome HandleClick(int x, int y);

  void Choose(int entry);
  void Unchoose(int entry);
  void ForEachEntry(int first, int count, void (SelectionScreen::*change)(int));

  void ToggleFile(int entry);
  Outcome SelectPage() {
    ForEachEntry(page_start_, PageCount(), &SelectionScreen::Choose);
    return Outcome::kStay;
  }
  Outcome SelectAll() {
    ForEachEntry(0, FoundCount(), &SelectionScreen::Choose);
    return Outcome::kStay;
  }
  Outcome ErasePage() {
    ForEachEntry(page_start_, PageCount(), &SelectionScreen::Unchoose);
    return Outcome::kStay;
  }
  Outcome EraseAll() {
    ForEachEntry(0, FoundCount(), &SelectionScreen::Unchoose);
    return Outcome::kStay;
  }
  Outcome PreviousPage() {
    console_.ClearScreen();
    page_start_ -= kFilesPerPage;
    return Outcome::kStay;
  }
  Outcome NextPage() {
    console_.ClearScreen();
    page_start_ += kFilesPerPage;
    return Outcome::kStay;
  }
  Outcome Calculate() {
    console_.ClearScreen();
    return Outcome::kCalculate;
  }
  Outcome Exit() {
    console_.ClearScreen();
    return Outcome::kExit;
  }

  Console& console_;
  const std::vector<std::string>& found_;
  std::vector<bool> selected_;       // FileSelected, per entry
  std::vector<std::string> chosen_;  // ChosenFiles, in order of choice
  int page_start_ = 0;
};

// In drawing order. The hit boxes do not overlap, so the order of the tests
// does not change which control a click reaches.
const SelectionScreen::Control SelectionScreen::kControls[] = {
    {"Select Page",
     20,
     8,
     46,
     265,
     {44, 156, 265, 279},
     &images::Raised108x10,
     7,
     false,
     &SelectionScreen::Always,
     &SelectionScreen::Always,
     &SelectionScreen::SelectPage},
    {"Select  All",
     20,
     63,
     483,
     265,
     {481, 593, 265, 279},
     &images::Raised108x10,
     7,
     false,
     &SelectionScreen::Always,
     &SelectionScreen::Always,
     &SelectionScreen::SelectAll},
    {"Erase  Page",
     21,
     8,
     46,
     280,
     {44, 156, 279, 293},
     &images::Raised108x9,
     6,
     false,
     &SelectionScreen::Always,
     &SelectionScreen::Always,
     &SelectionScreen::ErasePage},
    {"Erase All",
     21,
     64,
     483,
     280,
     {481, 593, 279, 293},
     &images::Raised108x9,
     6,
     false,
     &SelectionScreen::Always,
     &SelectionScreen::Always,
     &SelectionScreen::EraseAll},
    {"Previous",
     20,
     30,
     229,
     265,
     {227, 299, 265, 279},
     &images::Raised68x10,
     5,
     false,
     &SelectionScreen::HasPrevPage,
     &SelectionScreen::HasPrevPage,
     &SelectionScreen::PreviousPage},
    {"Next",
     20,
     45,
     333,
     265,
     {331, 403, 265, 279},
     &images::Raised68x10,
     5,
     false,
     &SelectionScreen::HasNextPage,
     &SelectionScreen::HasNextPage,
     &SelectionScreen::NextPage},
    {"Calculate Points",
     23,
     6,
     28,
     302,
     {26, 180, 302, 326},
     nullptr,
     0,
     true,
     &SelectionScreen::Always,
     &SelectionScreen::HasChoice,
     &SelectionScreen::Calculate},
    {"Exit",
     23,
     66,
     462,
     302,
     {460, 614, 302, 326},
     &images::Raised150x20,
     0,
     true,
     &SelectionScreen::Always,
     &SelectionScreen::Always,
     &SelectionScreen::Exit},
};

SelectionResult SelectionScreen::Run() {
  Draw();
  for (;;) {
    PointerPoll poll = console_.MouseStatus();
    if (poll.left_presses == 0) continue;
    switch (HandleClick(poll.x_px, poll.y_px)) {
      case Outcome::kStay:
        break;
      case Outcome::kCalculate:
        return {SelectionExit::kCalculate, chosen_};
      case Outcome::kExit:
        return {SelectionExit::kExit, chosen_};
    }
  }
}

// Returns kStay both for a handled click (after the redraw) and for a click
// that hit nothing (no redraw).
SelectionScreen::Outcome SelectionScreen::HandleClick(int x, int y) {
  for (int k = 1; k <= PageCount(); ++k) {
    if (FileButtonAt(k).hit.Contains(x, y)) {
      console_.HideMouse();
      ToggleFile(page_start_ + k - 1);
      Draw();
      return Outcome::kStay;
    }
  }
  for (const Control& control : kControls) {
    if (!(this->*control.accepts)() || !control.hit.Contains(x, y)) continue;
    PressButton(console_, control.row, control.col, control.caption, control.x_px, control.y_px,
                control.press_style, control.press_wait);
    Outcome outcome = (this->*control.action)();
    if (outcome == Outcome::kStay) Draw();
    return outcome;
  }
  return Outcome::kStay;
}

const std::string& SelectionScreen::ControlImage(const Control& control) const {
  if (control.image) return *control.image;
  return HasChoice() ? images::Raised150x20 : images::Sunken150x20;
}

void SelectionScreen::Draw() {
  DrawButton(console_, 2, 29, "Quillmark", 28, 8, images::Raised584x20);
  for (int k = 1; k <= PageCount(); ++k) DrawFileButton(k);
  console_.SetTextColor(7);
  for (const Control& control : kControls) {
    if (!(this->*control.shown)()) continue;
    DrawButton(console_, control.row, control.col, control.caption, control.x_px, control.y_px,
               ControlImage(control));
  }
  console_.ShowMouse();
}

void SelectionScreen::DrawFileButton(int k) {
  const int entry = page_start_ + k - 1;
  const FileButton button = FileButtonAt(k);
  const bool selected = selected_[entry];
  DrawButton(console_, button.row, button.col, found_[entry], button.x_px, button.y_px,
             selected ? images::Sunken68x10 : images::Raised68x10, true, selected ? 15 : 7);
}

void SelectionScreen::Choose(int entry) {
  if (std::find(chosen_.begin(), chosen_.end(), found_[entry]) == chosen_.end()) {
    chosen_.push_back(found_[entry]);
  }
  selected_[entry] = true;
}

void SelectionScreen::Unchoose(int entry) {
  auto it = std::find(chosen_.begin(), chosen_.end(), found_[entry]);
  if (it != chosen_.end()) chosen_.erase(it);  // later names move down a slot
  selected_[entry] = false;
}

void SelectionScreen::ForEachEntry(int first, int count, void (SelectionScreen::*change)(int)) {
  for (int entry = first; entry < first + count; ++entry) (this->*change)(entry);
}

void SelectionScreen::ToggleFile(int entry) {
  if (selected_[entry]) {
    Unchoose(entry);
  } else {
    Choose(entry);
  }
}

}  // namespace

SelectionResult RunFileSelection(Console& console, const std::vector<std::string>& found_files) {
  return SelectionScreen(console, found_files).Run();
}

}  // namespace qm
