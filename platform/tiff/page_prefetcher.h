// Decodes pages on one background thread, so that a page the user is likely
// to ask for next is ready when asked for. Private to the TIFF codec: the codec
// says which pages it wants and takes finished ones on its own thread; nothing
// decoded here reaches the user until the codec hands it over.
//
// libtiff handles are not thread-safe, so the worker reads through a handle of
// its own, opened on a duplicate of the codec's descriptor.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/image/file_access.h"
#include "platform/tiff/tiff_page_reader.h"

namespace tavik {

// The reduced copy the page on screen is drawn from. Pages of a document mostly
// share one size and are shown the same way, so a neighbour of that size gets
// the same copy built in the background, and its first draw after a page
// change reads it as a repaint would, instead of every page pixel.
struct ReducedCopyHint {
  std::uint32_t width = 0;   // page pixels of the page on screen
  std::uint32_t height = 0;  // page pixels of the page on screen
  unsigned level = 0;        // pyramid level its draws read; 0: none to build
};

class PagePrefetcher {
 public:
  // Whether a background decoder can help at all: it needs a second core.
  static bool Worthwhile();

  // How long the codec must have asked for nothing new before the worker
  // starts: a page that is shown and left at once (a one-shot render, pages
  // turned in quick succession, a scroll in progress) keeps both cores for the
  // work in front of the user, and nobody waits for a decode they would drop.
  static constexpr std::chrono::milliseconds kSettleTime{500};

  // `file`: the worker's own descriptor. `directoryOffsets`: the file byte
  // offset of each page's directory, in page order.
  // `maxAllocation`: libtiff's allocation cap, as for the codec's own handle.
  // `pageBudget`: the most one decoded page may take.
  PagePrefetcher(ReadableFile file, std::vector<std::uint64_t> directoryOffsets,
                 std::uint64_t maxAllocation, std::uint64_t pageBudget);
  // Cancels the running decode and waits for the worker to end.
  ~PagePrefetcher();
  PagePrefetcher(const PagePrefetcher&) = delete;
  PagePrefetcher& operator=(const PagePrefetcher&) = delete;

  // The pages to decode, in this order, once kSettleTime has passed without
  // another call, whose results together may take at most `allowanceBytes`. A page that does not
  // fit is skipped, never decoded in part. Queued or finished pages not listed are dropped, and a
  // running decode of a page not listed is cancelled.
  void Want(const std::vector<std::uint32_t>& pages, std::uint64_t allowanceBytes,
            ReducedCopyHint hint = {});

  // Every finished decode, moved out.
  std::map<std::uint32_t, PageOutcome> TakeFinished();

  // The page the user now looks at: everything else is dropped or cancelled.
  // If `index` is being decoded, waits for that decode to end. Returns its
  // outcome when one is at hand; nullopt means the caller decodes it itself.
  std::optional<PageOutcome> Claim(std::uint32_t index);

  // Waits at most `limit` until nothing is queued or running; true when idle.
  bool WaitForIdle(std::chrono::milliseconds limit);

 private:
  void Run(const std::stop_token& stop, ReadableFile file);
  // Builds the hinted reduced copy on a page just decoded, when it has the size
  // of the page on screen.
  void BuildHintedCopy(PagePyramid& page, const ReducedCopyHint& hint);
  bool Idle() const { return queue_.empty() && !running_; }
  std::uint64_t FinishedBytes() const;
  // Drops queued and finished pages for which `keep` is false, cancels a running
  // one, and returns what was dropped so that it is freed outside the lock.
  template <typename Keep>
  std::vector<PageOutcome> DropUnless(Keep keep);

  const std::vector<std::uint64_t> directoryOffsets_;  // file byte offsets, by page
  const std::uint64_t maxAllocation_;
  const std::uint64_t pageBudget_;

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<std::uint32_t> queue_;                  // pages still to decode, in order
  std::optional<std::uint32_t> running_;             // the page being decoded
  std::map<std::uint32_t, PageOutcome> finished_;    // decoded, not yet taken
  std::uint64_t allowance_ = 0;                      // bytes finished pages may take
  ReducedCopyHint hint_;                             // the copy to build on decoded pages
  std::chrono::steady_clock::time_point notBefore_;  // when the queue may be started
  std::atomic<bool> cancel_{false};                  // abandon the running decode

  std::jthread thread_;  // last: starts once everything above exists
};

}  // namespace tavik
