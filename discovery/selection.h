// The data directory, the scan for standings files and the file selection
// screen.
#pragma once

#include <string>
#include <vector>

#include "console/controls.h"
#include "console/screen.h"
#include "files/files.h"

namespace qm {

// Resets the pointer, sets its ratio and returns the working directory.
std::string FindDataDir(Console& console);

// The most standings files the selection screen offers; the rest are left out.
inline constexpr size_t kMaxOfferedFiles = 500;

// What stderr is told when a folder holds `found` standings files, more than
// are offered: "501 standings files found; only the first 500 are offered".
std::string OfferedFilesMessage(size_t found);

// Lists the first `max_count` standings files of the data directory
// (FoundFiles). With none it sounds the bell and writes "No *.STN files were
// found." at (15, 28).
std::vector<std::string> ScanStandingsFiles(Console& console, DataFiles& files, size_t max_count);

enum class SelectionExit { kCalculate, kExit };
struct SelectionResult {
  SelectionExit exit = SelectionExit::kExit;
  std::vector<std::string> chosen_files;  // in order of choice
};

// Runs the file selection screen on `found_files` from the first page with an
// empty selection, until Calculate Points (at least one file chosen) or Exit.
// `file_names` holds the name on disk of each found file, which the window
// title shows for the button under the pointer and Ctrl+C copies; when it is
// empty, the shown names stand for them.
SelectionResult RunFileSelection(Console& console, const std::vector<std::string>& found_files,
                                 const std::vector<std::string>& file_names = {});

// The keys and wheel notches of the file selection screen, one line per
// thing they do.
std::vector<ShortcutHelp> SelectionShortcuts();

}  // namespace qm
