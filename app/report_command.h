// `quillmark report`: the season of a folder computed without the window and
// written in the chosen formats; `quillmark rules`: the folder's rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "base/run_error.h"
#include "files/files.h"

namespace qm {

// Exit statuses of the report command.
constexpr int kExitReportWritten = 0;
constexpr int kExitReportFailed = 1;  // not computed, or an output not written

// Runs the command; messages go to stderr, -v lines to stdout. Returns its
// exit status.
int RunReport(const ReportOptions& options);

// For a run that fills some tens of megabytes on a few threads, a single
// report or a calculation of the window: its heaps grow in steps of 16 MiB
// instead of a page at a time (each step a system call), and what it frees
// stays for its next allocation. Only the GNU C library's allocator takes
// these settings.
void PadTheHeapsForOneRun();

// The files one publish wrote into the folder `output`, by name.
using FilesPublished =
    std::function<void(const DataFiles& output, const std::vector<std::string>& names)>;

// One publish as `options` asks (`watch` aside), its failures trapped: their
// messages on stderr, status 1. `published` is told the files once all are
// written. Returns the command's exit status.
int PublishReport(const ReportOptions& options, const FilesPublished& published);

// "reading WEEK03.STN in /league: Permission denied", the figure and place of
// a limit passed, or the error code and its meaning.
std::string MessageOf(const RunError& error);

// "quillmark: MESSAGE" on stderr.
void PrintError(const std::string& message);

// `quillmark rules`: prints the folder's rules as a complete settings file.
// Returns 0, or 1 with the message on stderr for a settings file that cannot
// be used or read.
int RunRules(const std::string& season_dir);

}  // namespace qm
