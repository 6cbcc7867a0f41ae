/*
 * Gives temporary files their process number and removes them by folder descriptor, through
 * async-signal-safe calls.
 */
#include <fcntl.h>
#include <unistd.h>

#include "files/files_platform.h"

namespace qm {

unsigned long ThisProcessNumber() noexcept { return static_cast<unsigned long>(::getpid()); }

void RemoveFileIn(TemporaryFolder folder, const char* name) noexcept {
  ::unlinkat(folder, name, 0);
}

}  // namespace qm
