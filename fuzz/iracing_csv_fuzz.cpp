// Fuzz target of the iRacing event result CSV reader: see reader_fuzz.h for what it checks.
#include "fuzz/reader_fuzz.h"
#include "readers/iracing_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr qm::ResultReader kReader = {"iRacing CSV", qm::SniffIracingCsv,
                                               qm::ReadIracingCsv};
  return qm::fuzz::CheckReader(kReader, data, size, "iracing-result-1.csv");
}
