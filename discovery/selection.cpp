/*
 * Lists the standings files and runs the screen on which the user picks some of them by mouse or
 * key. SelectionScreen polls the console in a loop: a press on a file button toggles that file,
 * and other input is matched against the kControls table, whose action yields an Outcome. kStay
 * redraws and goes on, while the other two outcomes end the loop and return the chosen names.
 * Entries are indexes into the found list, shared by the shown names, the file names and the
 * selection flags; a page is a window of 64 entries beginning at page_start_.
 */
#include "discovery/selection.h"

#include <algorithm>
#include <functional>

#include "console/buttons.h"
#include "console/controls.h"
#include "discovery/standings_listing.h"

namespace qm {

// Also prepares the pointer: it is left hidden with its counter at -1, so a single ShowMouse makes
// it visible.
std::string FindDataDir(Console& console) {
  console.ResetPointer();
  console.SetPointerRatio(4, 8);
  return DataFiles::CurrentDirectory();
}

std::string OfferedFilesMessage(size_t found) {
  return std::to_string(found) + " standings files found; only the first " +
         std::to_string(kMaxOfferedFiles) + " are offered";
}

// An empty result is reported on the screen as it stands, without clearing or waiting; the caller
// still gets the empty list and decides how to go on.
std::vector<std::string> ScanStandingsFiles(Console& console, DataFiles& files, size_t max_count) {
  std::vector<std::string> found = ListStandingsFiles(files, max_count);
  if (found.empty()) {
    console.SoundBell();
    console.SetTextCursor(15, 28);
    console.WriteText("No *.STN files were found.", true);
  }
  return found;
}

namespace {

// Eight rows of eight. The layout in FileButtonAt and the paging both depend on this product.
constexpr int kFilesPerPage = 64;
constexpr int kFilesPerRow = 8;

// File button k (1..64) of a page: eight to a row, eight rows.
struct FileButton {
  int row, col;    // caption cell
  int x_px, y_px;  // image anchor
  HitArea hit;
};

FileButton FileButtonAt(int k) {
  // k counts from 1, column and row from 0. Button 10 has c = 1 and r = 1, which gives the caption
  // cell (6, 12), the image anchor (86, 69) and a hit area between x 84 and 156 and y 69 and 83.
  const int c = (k - 1) % kFilesPerRow, r = (k - 1) / kFilesPerRow;
  return {4 + 2 * r, 2 + 10 * c, 6 + 80 * c, 41 + 28 * r,
          StrictlyInside(4 + 80 * c, 76 + 80 * c, 41 + 28 * r, 55 + 28 * r)};
}

class SelectionScreen {
 public:
  // An empty `file_names` makes the shown names serve as file names. Otherwise it must hold one
  // name for each found entry, in the same order, because both lists are read with the same index.
  SelectionScreen(Console& console, const std::vector<std::string>& found,
                  const std::vector<std::string>& file_names)
      : console_(console),
        found_(found),
        file_names_(file_names.empty() ? found : file_names),
        selected_(found.size(), false) {}

  SelectionResult Run();

  static std::vector<ShortcutHelp> Shortcuts();

 private:
  enum class Outcome { kStay, kCalculate, kExit };

  // The buttons below the file grid, and the copy that only a key reaches.
  // Calculate Points has no fixed image: raised with a choice, else sunken.
  using ScreenControl = Control<SelectionScreen, Outcome>;
  using Key = KeyBinding<SelectionScreen>;
  // One table drives drawing, mouse hits, keys and the shortcut list, so a new control needs an
  // entry here and an action.
  static const ScreenControl kControls[];
  static const Key kSelectPageKeys[], kSelectAllKeys[], kErasePageKeys[], kEraseAllKeys[],
      kPreviousKeys[], kNextKeys[], kCalculateKeys[], kExitKeys[], kCopyKeys[];

  int FoundCount() const { return static_cast<int>(found_.size()); }
  // With 70 files the first page has 64 buttons and the second 6; with no files the count is 0 and
  // the button loops do nothing.
  int PageCount() const { return std::min(kFilesPerPage, FoundCount() - page_start_); }
  // The unused argument gives these tests the signature that the table's `shown` and `accepts`
  // pointers share.
  bool Always(int /*unused*/) const { return true; }
  bool HasPrevPage(int /*unused*/) const { return page_start_ > 0; }
  // Exactly 64 files make a single page; the 65th brings up Next.
  bool HasNextPage(int /*unused*/) const { return FoundCount() > page_start_ + kFilesPerPage; }
  bool HasChoice(int /*unused*/ = 0) const { return !chosen_.empty(); }

  void Draw();
  void DrawFileButton(int k);
  const std::string* Look(const ScreenControl& control) const;
  Outcome HandlePoll(const PointerPoll& poll);
  // The title names the file of the button under the pointer.
  void NameFileUnderPointer(const PointerPoll& poll);

  void Choose(int entry);
  void Unchoose(int entry);
  void ForEachEntry(int first, int count, void (SelectionScreen::*change)(int));

  void ToggleFile(int entry);
  // Adds the page to what is already chosen; choices on other pages stay.
  Outcome SelectPage(int /*unused*/) {
    ForEachEntry(page_start_, PageCount(), &SelectionScreen::Choose);
    return Outcome::kStay;
  }
  Outcome SelectAll(int /*unused*/) {
    ForEachEntry(0, FoundCount(), &SelectionScreen::Choose);
    return Outcome::kStay;
  }
  Outcome ErasePage(int /*unused*/) {
    ForEachEntry(page_start_, PageCount(), &SelectionScreen::Unchoose);
    return Outcome::kStay;
  }
  Outcome EraseAll(int /*unused*/) {
    ForEachEntry(0, FoundCount(), &SelectionScreen::Unchoose);
    return Outcome::kStay;
  }
  // No bound is checked here: kControls pairs this action with HasPrevPage, which is false on the
  // first page, and so page_start_ stays at 0 or above.
  Outcome PreviousPage(int /*unused*/) {
    console_.ClearScreen();
    page_start_ -= kFilesPerPage;
    return Outcome::kStay;
  }
  Outcome NextPage(int /*unused*/) {
    // Needed because Draw paints over the old picture without clearing it: a last page with 6
    // files would otherwise still show the other 58 buttons of the page before.
    console_.ClearScreen();
    page_start_ += kFilesPerPage;
    return Outcome::kStay;
  }
  // The screen is left blank for whatever follows, and the outcome makes Run return.
  Outcome Calculate(int /*unused*/) {
    console_.ClearScreen();
    return Outcome::kCalculate;
  }
  Outcome Exit(int /*unused*/) {
    console_.ClearScreen();
    return Outcome::kExit;
  }
  // Copies the file names, not the shown ones, in order of choice. Each chosen name came from
  // found_, so the search finds it, and its index leads to the matching file name.
  Outcome CopyChosen(int /*unused*/) {
    std::vector<std::string> names;
    for (const std::string& chosen : chosen_) {
      const auto entry = std::find(found_.begin(), found_.end(), chosen) - found_.begin();
      names.push_back(file_names_[entry]);
    }
    console_.CopyLines(names);
    return Outcome::kStay;
  }

  Console& console_;
  // References to the caller's vectors, which must stay alive and unchanged while the screen runs.
  const std::vector<std::string>& found_;
  const std::vector<std::string>& file_names_;
  std::vector<bool> selected_;       // whether each entry is chosen
  // Kept besides the flags because these alone could not tell the order of choice.
  std::vector<std::string> chosen_;  // the chosen names, in order of choice
  int page_start_ = 0;
};

const SelectionScreen::Key SelectionScreen::kSelectPageKeys[] = {{"Ctrl+P", "Select Page"}};
const SelectionScreen::Key SelectionScreen::kSelectAllKeys[] = {{"Ctrl+A", "Select All"}};
const SelectionScreen::Key SelectionScreen::kErasePageKeys[] = {{"Ctrl+Shift+P", "Erase Page"}};
const SelectionScreen::Key SelectionScreen::kEraseAllKeys[] = {{"Ctrl+Shift+A", "Erase All"}};
constexpr std::string_view kPageKeysHelp = "Previous, Next: the previous and the next page";
constexpr std::string_view kWheelHelp = "the same with the wheel";
const SelectionScreen::Key SelectionScreen::kPreviousKeys[] = {{"PageUp", kPageKeysHelp},
                                                               {kWheelUp, kWheelHelp}};
const SelectionScreen::Key SelectionScreen::kNextKeys[] = {{"PageDown", kPageKeysHelp},
                                                           {kWheelDown, kWheelHelp}};
const SelectionScreen::Key SelectionScreen::kCalculateKeys[] = {{"Enter", "Calculate Points"}};
const SelectionScreen::Key SelectionScreen::kExitKeys[] = {{"Escape", "Exit"}, {"Ctrl+Q", "Exit"}};
const SelectionScreen::Key SelectionScreen::kCopyKeys[] = {
    {"Ctrl+C", "copy the chosen file names to the clipboard"}};

// In drawing order. The hit areas do not overlap, so the order of the tests
// does not change which control a click reaches. The areas are the pixels
// strictly inside the bounds given.
const SelectionScreen::ScreenControl SelectionScreen::kControls[] = {
    {.caption = "Select Page",
     .row = 20,
     .col = 8,
     .x_px = 46,
     .y_px = 265,
     .hit = StrictlyInside(44, 156, 265, 279),
     .image = &images::Raised108x10,
     .press = PressStyle::kSunken108x10,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::SelectPage,
     .keys = kSelectPageKeys},
    {.caption = "Select  All",
     .row = 20,
     .col = 63,
     .x_px = 483,
     .y_px = 265,
     .hit = StrictlyInside(481, 593, 265, 279),
     .image = &images::Raised108x10,
     .press = PressStyle::kSunken108x10,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::SelectAll,
     .keys = kSelectAllKeys},
    {.caption = "Erase  Page",
     .row = 21,
     .col = 8,
     .x_px = 46,
     .y_px = 280,
     .hit = StrictlyInside(44, 156, 279, 293),
     .image = &images::Raised108x9,
     .press = PressStyle::kSunken108x9,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::ErasePage,
     .keys = kErasePageKeys},
    {.caption = "Erase All",
     .row = 21,
     .col = 64,
     .x_px = 483,
     .y_px = 280,
     .hit = StrictlyInside(481, 593, 279, 293),
     .image = &images::Raised108x9,
     .press = PressStyle::kSunken108x9,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::EraseAll,
     .keys = kEraseAllKeys},
    {.caption = "Previous",
     .row = 20,
     .col = 30,
     .x_px = 229,
     .y_px = 265,
     .hit = StrictlyInside(227, 299, 265, 279),
     .image = &images::Raised68x10,
     .press = PressStyle::kCaptionOnly,
     .shown = &SelectionScreen::HasPrevPage,
     .accepts = &SelectionScreen::HasPrevPage,
     .action = &SelectionScreen::PreviousPage,
     .keys = kPreviousKeys},
    {.caption = "Next",
     .row = 20,
     .col = 45,
     .x_px = 333,
     .y_px = 265,
     .hit = StrictlyInside(331, 403, 265, 279),
     .image = &images::Raised68x10,
     .press = PressStyle::kCaptionOnly,
     .shown = &SelectionScreen::HasNextPage,
     .accepts = &SelectionScreen::HasNextPage,
     .action = &SelectionScreen::NextPage,
     .keys = kNextKeys},
    {.caption = "Calculate Points",
     .row = 23,
     .col = 6,
     .x_px = 28,
     .y_px = 302,
     .hit = StrictlyInside(26, 180, 302, 326),
     .image = nullptr,
     .press = PressStyle::kSunken150x20,
     .press_wait = true,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::HasChoice,
     .action = &SelectionScreen::Calculate,
     .keys = kCalculateKeys},
    {.caption = "Exit",
     .row = 23,
     .col = 66,
     .x_px = 462,
     .y_px = 302,
     .hit = StrictlyInside(460, 614, 302, 326),
     .image = &images::Raised150x20,
     .press = PressStyle::kSunken150x20,
     .press_wait = true,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::Exit,
     .keys = kExitKeys},
    {.caption = {},  // no button: a key copies
     .hit = kNoHitArea,
     .shown = &SelectionScreen::Always,
     .accepts = &SelectionScreen::Always,
     .action = &SelectionScreen::CopyChosen,
     .keys = kCopyKeys},
};

// Built from the table that HandlePoll searches, so the help and the working keys come from the
// same bindings.
std::vector<ShortcutHelp> SelectionScreen::Shortcuts() {
  return ShortcutList<SelectionScreen, Outcome>(kControls);
}

SelectionResult SelectionScreen::Run() {
  // Later redraws happen in HandlePoll, and only after something was handled.
  Draw();
  for (;;) {
    const PointerPoll poll = console_.MouseStatus();
    NameFileUnderPointer(poll);
    switch (HandlePoll(poll)) {
      case Outcome::kStay:
        break;
      case Outcome::kCalculate:
        // Takes the last file name out of the window title before leaving the screen.
        console_.SetTitleDetail({});
        return {SelectionExit::kCalculate, chosen_};
      case Outcome::kExit:
        console_.SetTitleDetail({});
        // The choice is returned on Exit too, so the caller must look at the exit kind and not at
        // whether names are present.
        return {SelectionExit::kExit, chosen_};
    }
  }
}

// Returns kStay both for a handled poll (after the redraw) and for one that
// reached nothing (no redraw).
SelectionScreen::Outcome SelectionScreen::HandlePoll(const PointerPoll& poll) {
  if (poll.left_presses != 0) {
    // Only buttons present on this page are tested, so a press on an empty place of a short last
    // page toggles nothing.
    for (int k = 1; k <= PageCount(); ++k) {
      if (FileButtonAt(k).hit.Holds(poll.x_px, poll.y_px)) {
        // Draw ends with ShowMouse; hiding first takes the counter from 0 to -1 and back to 0.
        console_.HideMouse();
        // Turns a button number into an entry: on the second page, button 3 is 64 + 3 - 1 = 66.
        ToggleFile(page_start_ + k - 1);
        Draw();
        return Outcome::kStay;
      }
    }
  }
  const auto trigger = TriggeredControl<SelectionScreen, Outcome>(kControls, *this, poll);
  if (!trigger) return Outcome::kStay;
  PressControl(console_, *trigger.control);
  const Outcome outcome = (this->*trigger.control->action)(trigger.value);
  // Calculate and Exit have already cleared the screen, and a redraw would fill it again.
  if (outcome == Outcome::kStay) Draw();
  return outcome;
}

// Runs on every poll. Away from the buttons the name stays empty, which removes the detail;
// Console passes a title on only when it differs from the last.
void SelectionScreen::NameFileUnderPointer(const PointerPoll& poll) {
  std::string name;
  for (int k = 1; k <= PageCount(); ++k) {
    if (FileButtonAt(k).hit.Holds(poll.x_px, poll.y_px)) name = file_names_[page_start_ + k - 1];
  }
  console_.SetTitleDetail(std::move(name));
}

const std::string* SelectionScreen::Look(const ScreenControl& control) const {
  // The order of the tests matters: a fixed image wins, then a control without a caption has no
  // button to draw, and what remains is Calculate Points. Any other captioned control with a null
  // image would get this 150 x 20 look as well.
  if (control.image) return control.image;
  if (control.caption.empty()) return nullptr;
  return HasChoice() ? &images::Raised150x20 : &images::Sunken150x20;
}

// Paints the whole page again, so that file buttons and Calculate Points follow the current
// choice. It does not clear first, which is why the page actions do.
void SelectionScreen::Draw() {
  DrawButton(console_, 2, 29, "Quillmark", 28, 8, images::Raised584x20);
  for (int k = 1; k <= PageCount(); ++k) DrawFileButton(k);
  console_.SetTextColor(7);
  for (const ScreenControl& control : kControls) {
    const std::string* image = Look(control);
    if (image && (this->*control.shown)(control.value)) DrawControl(console_, control, *image);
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

// Choosing an entry again keeps its first place: 3, 1, 3 leaves the order 3, 1.
void SelectionScreen::Choose(int entry) {
  // An entry is among the chosen exactly while it is selected (the shown
  // names are unique), so Select All needs no search.
  if (!selected_[entry]) chosen_.push_back(found_[entry]);
  selected_[entry] = true;
}

// An entry that is not chosen is left alone. Order is not remembered: with A, B, C chosen,
// dropping B and choosing it again gives A, C, B.
void SelectionScreen::Unchoose(int entry) {
  auto it = std::find(chosen_.begin(), chosen_.end(), found_[entry]);
  if (it != chosen_.end()) chosen_.erase(it);  // later names move down a slot
  selected_[entry] = false;
}

// Goes up the list, so Select All appends the entries not yet chosen in list order behind the
// earlier choices: with entry 5 chosen first, the result begins 5, 0, 1.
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

// The result holds names from `found_files`, even when `file_names` supplies different ones for
// the title and the clipboard.
SelectionResult RunFileSelection(Console& console, const std::vector<std::string>& found_files,
                                 const std::vector<std::string>& file_names) {
  return SelectionScreen(console, found_files, file_names).Run();
}

std::vector<ShortcutHelp> SelectionShortcuts() { return SelectionScreen::Shortcuts(); }

}  // namespace qm
