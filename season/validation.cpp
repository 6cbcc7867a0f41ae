// The validation pass as the user sees it: the progress messages around the
// writing of HISTORY.TXT, and the message when no chosen file is valid.
#include "season/calculation.h"

namespace qm {
namespace {

void ShowNotProperFormat(Console& console) {
  console.ClearScreen();
  console.SoundBell();
  console.SetTextCursor(16, 15);
  console.SetTextColor(15);
  console.WriteText("The STN file(s) are not in the proper format.", true);
  console.SetTextColor(7);
  console.PauseSeconds(5);
}

}  // namespace

int ValidateStandings(Console& console, const DataFiles& files,
                      const std::vector<std::string>& chosen_files) {
  console.SetTextCursor(12, 28);
  console.WriteText("  Analyzing Files.....  ", true);

  const int valid_races = WriteHistory(files, chosen_files);
  if (valid_races == 0) {
    ShowNotProperFormat(console);
    return 0;
  }
  // Covers the previous message completely.
  console.SetTextCursor(12, 27);
  console.WriteText("Gathering Points Data.....", true);
  return valid_races;
}

}  // namespace qm
