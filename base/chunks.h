// Work over many independent items, spread over a few threads: the files of
// a folder, each read and parsed on its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <thread>
#include <vector>

namespace qm {

// Calls work(begin, end) over consecutive chunks of [0, count), each on a
// thread of its own where the system gives one, and returns once all are
// done. An exception thrown by a chunk is thrown here (the first chunk's
// first), after every chunk has ended.
template <class Work>
void InChunks(size_t count, size_t least_per_chunk, Work work) {
  constexpr size_t kMostChunks = 8;
  const size_t threads = std::max<size_t>(1, std::thread::hardware_concurrency());
  const size_t chunks = std::clamp<size_t>(count / std::max<size_t>(1, least_per_chunk), 1,
                                           std::min(threads, kMostChunks));
  if (chunks == 1) {
    work(size_t{0}, count);
    return;
  }
  std::vector<std::future<void>> running;
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    running.push_back(std::async(std::launch::async | std::launch::deferred, work,
                                 count * chunk / chunks, count * (chunk + 1) / chunks));
  }
  for (std::future<void>& done : running) done.wait();
  for (std::future<void>& done : running) done.get();
}

}  // namespace qm
