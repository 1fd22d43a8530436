// The threads that decode the strips or tiles of one page side by side: one per
// core this process may run on, each with its own decoder state, the caller's
// thread among them.
#pragma once

#include <cstddef>
#include <functional>

namespace tavik {

// Never more threads on one page than this, however many cores there are.
inline constexpr unsigned kMaxDecodeWorkers = 8;

// The cores this process may run on (its affinity), at least 1.
unsigned UsableCores();

// How many threads decode one page: UsableCores() up to kMaxDecodeWorkers, or
// TAVIK_DECODE_WORKERS when it holds a whole number from 1 (at most
// kMaxDecodeWorkers), read once per process.
unsigned DecodeWorkers();

// Calls job(worker, index) once for every index below `count`, on up to
// `workers` threads (worker 0 is the calling thread; the others are started
// here), the indices handed out in order as threads become free. Once a job
// returns false no index is handed out any more; jobs under way finish. Returns
// when every thread started here has ended. `job` must not throw.
void ForEachOnWorkers(unsigned workers, std::size_t count,
                      const std::function<bool(unsigned worker, std::size_t index)>& job);

}  // namespace tavik
