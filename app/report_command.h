// `quillmark report`: the season of a folder computed without the window and
// written in the chosen formats.
#pragma once

#include "app/options.h"

namespace qm {

// Exit statuses of the report command.
constexpr int kExitReportWritten = 0;
constexpr int kExitReportFailed = 1;  // not computed, or an output not written

// Runs the command; messages go to stderr, -v lines to stdout. Returns its
// exit status.
int RunReport(const ReportOptions& options);

}  // namespace qm
