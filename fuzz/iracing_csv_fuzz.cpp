// Fuzz target of the iRacing event result CSV reader: any bytes give a result file or
// BadResultFile (fuzz/reader_fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_fuzz_checks.h"
#include "readers/iracing_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::CheckReader(qm::SniffIracingCsv, qm::ReadIracingCsv, data, size);
  return 0;
}
