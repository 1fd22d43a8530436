/*
 * Works out how many threads decode one page, from the process's core affinity or an environment
 * override read once, and spreads indexed jobs over that many threads. The caller's thread does
 * work too, and a shared atomic counter hands out indices until they run out or some job returns
 * false.
 */
#include "platform/tiff/decode_workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tavik {

unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the cores in this process's affinity mask. If that call fails, it falls back to
  // hardware_concurrency, which may report 0, hence the floor of 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned DecodeWorkers() {
  // A static local, so the environment and cores are read once per process.
  static const unsigned workers = [] {
    if (const char* text = std::getenv("TAVIK_DECODE_WORKERS")) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(text, &end, 10);
      // Only a whole number with nothing after it counts: "0", "4x" or "" fall back to the cores.
      if (end != text && *end == '\0' && value >= 1) {
        return static_cast<unsigned>(std::min<unsigned long>(value, kMaxDecodeWorkers));
      }
    }
    return std::min(UsableCores(), kMaxDecodeWorkers);
  }();
  return workers;
}

void ForEachOnWorkers(unsigned workers, std::size_t count,
                      const std::function<bool(unsigned worker, std::size_t index)>& job) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  const auto work = [&](unsigned worker) {
    while (!stopped.load(std::memory_order_relaxed)) {
      const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count) return;
      if (!job(worker, index)) stopped.store(true, std::memory_order_relaxed);
    }
  };
  // Extra threads besides the caller's: with workers 8 and count 3, min(8, 3) - 1 = 2; with count
  // 0, none.
  const auto helpers = static_cast<unsigned>(
      std::min<std::size_t>(std::max(workers, 1u), std::max<std::size_t>(count, 1)) - 1);
  std::vector<std::jthread> threads;
  threads.reserve(helpers);
  for (unsigned w = 1; w <= helpers; ++w) threads.emplace_back(work, w);
  // The caller works as worker 0. The jthreads join when the vector is destroyed on return.
  work(0);
}

}  // namespace tavik
