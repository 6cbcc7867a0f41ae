// Fuzz target of the Automobilista 2 reader: see reader_fuzz.h for what it checks.
#include "fuzz/reader_fuzz.h"
#include "readers/server_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qm::fuzz::CheckReader(qm::kAms2Reader, data, size, "sms_stats_data.json");
}
