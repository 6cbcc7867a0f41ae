// Fuzz target of the Assetto Corsa reader: see reader_fuzz.h for what it checks.
#include "fuzz/reader_fuzz.h"
#include "readers/server_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qm::fuzz::CheckReader(qm::kAssettoCorsaReader, data, size, "2024_5_4_20_15_RACE.json");
}
