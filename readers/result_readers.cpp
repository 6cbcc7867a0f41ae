// The registry of the sims' file formats. A format's reader lives in a file
// of its own under readers/ and adds one row here.
#include <array>

#include "readers/iracing_reader.h"
#include "readers/result_file.h"
#include "readers/rfactor2_reader.h"

namespace qm {
namespace {

constexpr auto kReaders = std::to_array<ResultReader>({
    {"rFactor 2", SniffRfactor2, ReadRfactor2},
    {"iRacing JSON", SniffIracingJson, ReadIracingJson},
    {"iRacing CSV", SniffIracingCsv, ReadIracingCsv},
});

}  // namespace

std::span<const ResultReader> ResultReaders() { return kReaders; }

const ResultReader* FindResultReader(std::string_view bytes) {
  for (const ResultReader& reader : kReaders) {
    if (reader.sniff(bytes)) return &reader;
  }
  return nullptr;
}

}  // namespace qm
