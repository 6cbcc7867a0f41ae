/*
 * Draws the two full-screen notices and blocks in each until a key comes. Both clear the screen
 * and ring the bell, then place text by row and column, leaving the lines of one colour to a
 * shared helper. Neither decides where the run goes next; that is left to the caller.
 */
#include "app/error_screens.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "text/format.h"

namespace qm {

namespace {

// Each text at its row, from column `col`, every one ending its line.
void WriteLines(Console& console, int col,
                std::initializer_list<std::pair<int, std::string_view>> lines) {
  for (const auto& [row, text] : lines) {
    console.SetTextCursor(row, col);
    console.WriteText(text, true);
  }
}

}  // namespace

void ShowOverflowWarning(Console& console) {
  console.ClearScreen();
  console.SoundBell();
  console.SetTextCursor(6, 37);
  console.SetTextColor(15);
  console.WriteText("WARNING", true);
  console.SetTextColor(7);
  WriteLines(console, 19,
             {{8, "An overflow error occured.  This is caused by"},
              {9, "having too many files selected.  There is a"},
              {10, "limit of 32766 for any record in a catagory."},
              {12, "Please select fewer files to gather points from."}});
  console.SetTextCursor(15, 25);
  console.PauseForKey();
}

// The flow draws in graphics mode, so text mode is set before anything is written here. The
// overflow warning leaves the mode alone, as the run goes on to the selection screen after it.
void ShowErrorScreen(Console& console, int code, const std::string& maintainer_contact) {
  console.SetTextMode();
  console.ClearScreen();
  console.SoundBell();
  console.SetTextCursor(2, 1);
  console.SetTextColor(7, 4);
  console.WriteText("Error# =", false);
  console.WriteText(NumberText(code), true);
  console.SetTextColor(7, 0);
  WriteLines(console, 1,
             {{4, "Please report this bug by sending e-mail to:"},
              {6, maintainer_contact},
              {9, "Please include what you were trying to do when this error occured."}});
  console.SetTextCursor(14, 1);
  console.PauseForKey();
}

}  // namespace qm
