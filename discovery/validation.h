// The validation pass as the user sees it: the progress messages around the
// writing of HISTORY.TXT, and the messages when no chosen file is valid or
// the settings file cannot be used. The calculation returns what went wrong;
// these show it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "files/files.h"
#include "season/calculation.h"

namespace qm {

// Checks every chosen file (base names, in order of choice) for the standings
// heading on line 4, writes HISTORY.TXT and shows the progress messages.
// Returns the number of valid races. With none valid it shows "The STN
// file(s) are not in the proper format." with the bell and the 5-second
// pause before returning 0.
int ValidateStandings(Console& console, const DataFiles& files,
                      const std::vector<std::string>& chosen_files, ReadStandings* read = nullptr);
// The same messages around `write_history`, which writes HISTORY.TXT and
// returns the number of valid races.
int ValidateRaces(Console& console, const std::function<int()>& write_history);
// The message of a settings file that cannot be used, shown as the message
// of files in no proper format is: on a cleared screen with the bell, from
// row 16 in colour 15, wrapped at 80 columns, for 5 seconds or until a key.
void ShowBadRules(Console& console, std::string_view message);
// Breaks text at blanks into lines of at most `width` characters; a word
// wider than a line is cut.
std::vector<std::string> WrapText(std::string_view text, size_t width);

}  // namespace qm
