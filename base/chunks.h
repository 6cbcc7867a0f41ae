// Work over many independent items, spread over a few threads: the files of
// a folder, each read and parsed on its own; the races of a season, each
// scored on its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <future>
#include <thread>
#include <utility>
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

// What the work for one item gave, or the error it stopped at, kept until
// the item's turn comes.
template <class T>
struct Outcome {
  T value{};
  std::exception_ptr failure;

  // The value; the item's error is thrown here, at its turn.
  T Take() {
    if (failure) std::rethrow_exception(failure);
    return std::move(value);
  }
};

// make(at) for every item of [0, count), as InChunks spreads them, each
// item's value or error kept apart: the caller takes them in order, so that
// an error still stops its work at the item that failed.
template <class Make>
auto OutcomesInChunks(size_t count, size_t least_per_chunk, Make make) {
  std::vector<Outcome<decltype(make(size_t{}))>> outcomes(count);
  InChunks(count, least_per_chunk, [&](size_t begin, size_t end) {
    for (size_t at = begin; at < end; ++at) {
      try {
        outcomes[at].value = make(at);
      } catch (...) {
        outcomes[at].failure = std::current_exception();  // thrown again by Take
      }
    }
  });
  return outcomes;
}

}  // namespace qm
