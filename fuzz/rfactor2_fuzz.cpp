// Fuzz target of the rFactor 2 XML reader: any bytes give a result file or
// BadResultFile (fuzz/reader_fuzz_checks.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/reader_fuzz_checks.h"
#include "readers/rfactor2_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::CheckReader(qm::SniffRfactor2, qm::ReadRfactor2, data, size);
  return 0;
}
