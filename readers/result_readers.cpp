// The registry of the sims' file formats. A format's reader lives in a file
// of its own under readers/ and adds one row here.
#include <array>

#include "readers/iracing_reader.h"
#include "readers/result_file.h"
#include "readers/rfactor2_reader.h"
#include "readers/server_readers.h"

namespace qm {
namespace {

// Asked in this order; each reader knows its format by the content alone.
const std::array<ResultReader, 7> kReaders = {{
    {"rFactor 2", SniffRfactor2, ReadRfactor2},
    {"iRacing JSON", SniffIracingJson, ReadIracingJson},
    {"iRacing CSV", SniffIracingCsv, ReadIracingCsv},
    kAssettoCorsaReader,
    kAccReader,
    kRaceRoomReader,
    kAms2Reader,
}};

}  // namespace

std::span<const ResultReader> ResultReaders() { return kReaders; }

const ResultReader* FindResultReader(std::string_view bytes) {
  for (const ResultReader& reader : kReaders) {
    if (reader.sniff(bytes)) return &reader;
  }
  return nullptr;
}

}  // namespace qm
