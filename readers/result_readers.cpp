// The registry of the sims' file formats. A format's reader lives in a file
// of its own under readers/ and adds one row here.
#include <array>

#include "readers/result_file.h"

namespace qm {
namespace {

constexpr std::array<ResultReader, 0> kReaders = {};

}  // namespace

std::span<const ResultReader> ResultReaders() { return kReaders; }

const ResultReader* FindResultReader(std::string_view bytes) {
  for (const ResultReader& reader : kReaders) {
    if (reader.sniff(bytes)) return &reader;
  }
  return nullptr;
}

}  // namespace qm
