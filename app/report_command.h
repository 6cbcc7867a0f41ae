// `quillmark report`: the season of a folder computed without the window and
// written in the chosen formats; `quillmark rules`: the folder's rules.
#pragma once

#include "app/options.h"

namespace qm {

// Exit statuses of the report command.
constexpr int kExitReportWritten = 0;
constexpr int kExitReportFailed = 1;  // not computed, or an output not written

// Runs the command; messages go to stderr, -v lines to stdout. Returns its
// exit status.
int RunReport(const ReportOptions& options);

// `quillmark rules`: prints the folder's rules as a complete settings file.
// Returns 0, or 1 with the message on stderr for a settings file that cannot
// be used or read.
int RunRules(const std::string& season_dir);

}  // namespace qm
