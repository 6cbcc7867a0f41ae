// Fuzz target of the rFactor 2 XML reader: see reader_fuzz.h for what it checks.
#include "fuzz/reader_fuzz.h"
#include "readers/rfactor2_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr qm::ResultReader kReader = {"rFactor 2", qm::SniffRfactor2, qm::ReadRfactor2};
  return qm::fuzz::CheckReader(kReader, data, size, "race.xml");
}
