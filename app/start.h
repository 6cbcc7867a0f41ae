// How the program is started: its arguments as UTF-8, and on Windows a start
// from the desktop, which has no console of its own to print to.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm {

// The arguments after the program's name. On Windows they are read from the
// system's command line (UTF-16) and the console prints UTF-8; a program
// started from Explorer or the Start menu (its console's only process) lets
// its console go and opens the window on a folder: the one dropped on its
// icon, else the one chosen in the system's folder dialog (the last one
// chosen offered first). None when the user chose no folder.
std::optional<std::vector<std::string>> StartArguments(int argc, char** argv);

}  // namespace qm
