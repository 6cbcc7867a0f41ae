// Fuzz target of the iRacing results JSON reader: any bytes give a result file or
// BadResultFile (fuzz/reader_fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_fuzz_checks.h"
#include "readers/iracing_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::CheckReader(qm::SniffIracingJson, qm::ReadIracingJson, data, size);
  return 0;
}
