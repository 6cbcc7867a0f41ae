// `quillmark report --watch`: the season published at start and again after
// every change of its files, until a stop is requested.
#pragma once

#include "app/options.h"

namespace qm {

// Publishes as `options` asks, then waits for a standings file or the
// settings file of the season folder to be written, renamed in or out, or
// removed, and publishes again once the changes have settled; a publish that
// fails leaves the published files as they were, says why on stderr and waits
// for the next change. A race named in `options` that is gone is left out,
// with a warning. Returns 0 after SIGINT or SIGTERM, 2 when the first publish
// found bad usage; throws RunError when the folder cannot be watched.
int WatchReport(const ReportOptions& options);

}  // namespace qm
