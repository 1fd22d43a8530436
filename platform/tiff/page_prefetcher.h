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
#include <functional>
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
  // The rectangle it was drawn into, when that lay whole inside its target; 0:
  // none. A neighbour of the same size is drawn ahead into one as large, so a
  // page flip is a copy.
  std::int32_t drawWidth = 0;
  std::int32_t drawHeight = 0;
};

class PagePrefetcher {
 public:
  // Whether a background decoder can help at all: it needs a second core.
  static bool Worthwhile();

  // Told whether the prefetcher is idle (nothing queued or running) each time
  // that changes, in the order of the changes: from the thread that made the
  // change, with the prefetcher's lock held. It must be quick, must not throw
  // and must not call the prefetcher.
  using IdleChanged = std::function<void(bool idle)>;
  // Told that the decode of `page` has ended, with an outcome kept or not, from
  // the worker after it has let go of its lock. It must be quick, must not throw
  // and must not call the prefetcher.
  using PageEnded = std::function<void(std::uint32_t page)>;

  // `file`: the worker's own descriptor. `directoryOffsets`: the file byte
  // offset of each page's directory, in page order.
  // `maxAllocation`: libtiff's allocation cap, as for the codec's own handle.
  // `pageBudget`: the most one decoded page may take.
  // `settleTime`: how long Want must not have been called before the worker
  // starts on the pages it lists. `idleChanged`, `pageEnded`: may be empty.
  PagePrefetcher(ReadableFile file, std::vector<std::uint64_t> directoryOffsets,
                 std::uint64_t maxAllocation, std::uint64_t pageBudget,
                 std::chrono::milliseconds settleTime, IdleChanged idleChanged = {},
                 PageEnded pageEnded = {});
  // Cancels the running decode and waits for the worker to end.
  ~PagePrefetcher();
  PagePrefetcher(const PagePrefetcher&) = delete;
  PagePrefetcher& operator=(const PagePrefetcher&) = delete;

  // The pages to decode, in this order, once the settle time has passed without
  // another call, whose results together may take at most `allowanceBytes`. A page that does not
  // fit is skipped, never decoded in part. Queued or finished pages not listed are dropped, and a
  // running decode of a page not listed is cancelled.
  void Want(const std::vector<std::uint32_t>& pages, std::uint64_t allowanceBytes,
            ReducedCopyHint hint = {});

  // As Want for the one page `index`, started at once without the settle time:
  // for a page about to be shown while its caller has other work to do first.
  // `hint`: for a page drawn from its blocks, the level whose cells to decode.
  void DecodeNow(std::uint32_t index, std::uint64_t allowanceBytes, ReducedCopyHint hint = {});

  // Every finished decode, moved out.
  std::map<std::uint32_t, PageOutcome> TakeFinished();

  // The page the user now looks at: everything else is dropped or cancelled.
  // If `index` is being decoded, waits for that decode to end. Returns its
  // outcome when one is at hand; nullopt means the caller decodes it itself.
  std::optional<PageOutcome> Claim(std::uint32_t index);
  // As Claim without waiting: while `index` is still queued (then started at
  // once) or being decoded it is left to finish (everything else dropped),
  // nullopt is returned and *underway is set.
  std::optional<PageOutcome> ClaimIfDone(std::uint32_t index, bool* underway);

 private:
  void Run(const std::stop_token& stop, ReadableFile file);
  // Want's work, with the time before which the worker must not start.
  void Queue(const std::vector<std::uint32_t>& pages, std::uint64_t allowanceBytes,
             ReducedCopyHint hint, std::chrono::steady_clock::time_point notBefore);
  // Builds the hinted reduced copy on a page just decoded, when it has the size
  // of the page on screen.
  void BuildHintedCopy(PagePyramid& page, const ReducedCopyHint& hint);
  // The same for a page drawn from its blocks: decodes the cells of the hinted
  // level, through the worker's `handle`, into the outcome.
  void DecodeHintedCells(TiffHandle& handle, std::uint32_t index, std::uint64_t budget,
                         const ReducedCopyHint& hint, PageOutcome& outcome);
  // Draws a decoded page of the hinted size into the hinted rectangle, when it
  // is opaque: into outcome.drawn.
  void DrawHinted(const ReducedCopyHint& hint, PageOutcome& outcome);
  bool Idle() const { return queue_.empty() && !running_; }
  // Tells idleChanged_ when Idle() differs from what it was last told; call
  // with the lock held after changing the queue or the running page.
  void NoteIdle();
  std::uint64_t FinishedBytes() const;
  // Drops queued and finished pages for which `keep` is false, cancels a running
  // one, and returns what was dropped so that it is freed outside the lock.
  template <typename Keep>
  std::vector<PageOutcome> DropUnless(Keep keep);

  const std::vector<std::uint64_t> directoryOffsets_;  // file byte offsets, by page
  const std::uint64_t maxAllocation_;
  const std::uint64_t pageBudget_;
  const std::chrono::milliseconds settleTime_;
  const IdleChanged idleChanged_;
  const PageEnded pageEnded_;

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<std::uint32_t> queue_;                  // pages still to decode, in order
  std::optional<std::uint32_t> running_;             // the page being decoded
  std::map<std::uint32_t, PageOutcome> finished_;    // decoded, not yet taken
  std::uint64_t allowance_ = 0;                      // bytes finished pages may take
  ReducedCopyHint hint_;                             // the copy to build on decoded pages
  std::chrono::steady_clock::time_point notBefore_;  // when the queue may be started
  std::atomic<bool> cancel_{false};                  // abandon the running decode
  bool toldIdle_ = true;                             // what idleChanged_ was last told

  std::jthread thread_;  // last: starts once everything above exists
};

}  // namespace tavik
