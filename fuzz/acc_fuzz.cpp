// Fuzz target of the ACC reader: see reader_fuzz.h for what it checks.
#include "fuzz/reader_fuzz.h"
#include "readers/server_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qm::fuzz::CheckReader(qm::kAccReader, data, size, "240504_201500_R1.json");
}
