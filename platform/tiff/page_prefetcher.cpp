/*
 * Decodes wanted pages on one background thread so they are ready before they are shown. Want and
 * DecodeNow replace the wish list; Want waits for a settle time that each new call restarts.
 * TakeFinished, Claim and ClaimIfDone hand results back. All of these share queue_, running_,
 * cancel_ and finished_ under mutex_, and changed_ wakes the worker and any waiting Claim. The
 * worker opens its own TIFF handle on its first job and decodes one page at a time within the
 * allowance left after the finished pages. It may add a reduced copy, decoded cells or a drawing
 * that the hint asks for.
 */
#include "platform/tiff/page_prefetcher.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/raster/scaler.h"
#include "platform/tiff/decode_workers.h"
#include "platform/tiff/tiff_handle.h"

namespace tavik {

bool PagePrefetcher::Worthwhile() {
  // Worth a thread only when more than one core can be used.
  return UsableCores() > 1;
}

PagePrefetcher::PagePrefetcher(ReadableFile file, std::vector<std::uint64_t> directoryOffsets,
                               std::uint64_t maxAllocation, std::uint64_t pageBudget,
                               std::chrono::milliseconds settleTime, IdleChanged idleChanged,
                               PageEnded pageEnded)
    : directoryOffsets_(std::move(directoryOffsets)),
      maxAllocation_(maxAllocation),
      pageBudget_(pageBudget),
      settleTime_(settleTime),
      idleChanged_(std::move(idleChanged)),
      pageEnded_(std::move(pageEnded)),
      thread_([this, owned = std::move(file)](const std::stop_token& stop) mutable {
        // The file is moved into the worker, which opens its own handle from it.
        Run(stop, std::move(owned));
      }) {}

PagePrefetcher::~PagePrefetcher() {
  {
    const std::lock_guard lock(mutex_);
    queue_.clear();
    // cancel_ is passed to a running decode so it can stop early; the worker clears running_
    // afterwards.
    cancel_ = true;
    NoteIdle();  // a running decode says so when it has ended
  }
  thread_.request_stop();  // wakes the worker's wait
  thread_.join();
}

void PagePrefetcher::NoteIdle() {
  // Called only with mutex_ held, so idleChanged_ runs under the lock and must not call back into
  // the prefetcher; it is told only when idleness changes.
  const bool idle = Idle();
  if (idle == toldIdle_) return;
  toldIdle_ = idle;
  if (idleChanged_) idleChanged_(idle);
}

std::uint64_t PagePrefetcher::FinishedBytes() const {
  std::uint64_t bytes = 0;
  // Bytes of finished pages not yet taken; Run measures the allowance against this.
  for (const auto& [index, outcome] : finished_) bytes += outcome.Bytes();
  return bytes;
}

template <typename Keep>
std::vector<PageOutcome> PagePrefetcher::DropUnless(Keep keep) {
  // Caller holds mutex_. Queued pages that are not kept are removed, a running one is cancelled,
  // and finished ones are returned so the caller frees them after releasing the lock.
  std::erase_if(queue_, [&](std::uint32_t index) { return !keep(index); });
  if (running_ && !keep(*running_)) cancel_ = true;
  std::vector<PageOutcome> dropped;
  for (auto it = finished_.begin(); it != finished_.end();) {
    if (keep(it->first)) {
      ++it;
    } else {
      dropped.push_back(std::move(it->second));
      it = finished_.erase(it);
    }
  }
  return dropped;
}

void PagePrefetcher::Want(const std::vector<std::uint32_t>& pages, std::uint64_t allowanceBytes,
                          ReducedCopyHint hint) {
  // Example: with a 200 ms settle time, three Want calls 50 ms apart start no decode until 200 ms
  // after the last one.
  Queue(pages, allowanceBytes, hint, std::chrono::steady_clock::now() + settleTime_);
}

void PagePrefetcher::DecodeNow(std::uint32_t index, std::uint64_t allowanceBytes,
                               ReducedCopyHint hint) {
  // Asks for this one page with no settle time, dropping every other wish.
  Queue({index}, allowanceBytes, hint, std::chrono::steady_clock::now());
}

void PagePrefetcher::Queue(const std::vector<std::uint32_t>& pages, std::uint64_t allowanceBytes,
                           ReducedCopyHint hint, std::chrono::steady_clock::time_point notBefore) {
  std::vector<PageOutcome> dropped;
  {
    const std::lock_guard lock(mutex_);
    const auto listed = [&](std::uint32_t index) {
      return std::find(pages.begin(), pages.end(), index) != pages.end();
    };
    // Outcomes dropped here are destroyed when dropped leaves scope, after the lock is released.
    dropped = DropUnless(listed);
    allowance_ = allowanceBytes;
    hint_ = hint;
    notBefore_ = notBefore;
    queue_.clear();
    for (const std::uint32_t index : pages) {
      // Indices past the last page, and pages already finished, are not queued.
      if (index >= directoryOffsets_.size() || finished_.contains(index)) continue;
      // A running decode that was cancelled yields nothing: ask for it again.
      if (running_ == index && !cancel_) continue;
      queue_.push_back(index);
    }
    NoteIdle();
  }
  changed_.notify_all();
}

std::map<std::uint32_t, PageOutcome> PagePrefetcher::TakeFinished() {
  const std::lock_guard lock(mutex_);
  // Hands over every finished page and leaves the map empty.
  return std::exchange(finished_, {});
}

std::optional<PageOutcome> PagePrefetcher::Claim(std::uint32_t index) {
  std::vector<PageOutcome> dropped;
  std::optional<PageOutcome> claimed;
  {
    std::unique_lock lock(mutex_);
    // Everything but this page is dropped and the queue is cleared, so a page that was only queued
    // yields nullopt; a running one is waited for.
    dropped = DropUnless([index](std::uint32_t page) { return page == index; });
    queue_.clear();
    NoteIdle();
    // Finishing a decode already under way is quicker than starting afresh.
    changed_.wait(lock, [&] { return running_ != index; });
    if (auto it = finished_.find(index); it != finished_.end()) {
      claimed = std::move(it->second);
      finished_.erase(it);
    }
  }
  // Wakes the worker, which now finds the queue changed.
  changed_.notify_all();
  return claimed;
}

std::optional<PageOutcome> PagePrefetcher::ClaimIfDone(std::uint32_t index, bool* underway) {
  std::vector<PageOutcome> dropped;
  std::optional<PageOutcome> claimed;
  {
    const std::lock_guard lock(mutex_);
    dropped = DropUnless([index](std::uint32_t page) { return page == index; });
    // A cancelled decode of the page yields nothing: it is asked for again.
    if (running_ == index && cancel_ && queue_.empty()) queue_.push_back(index);
    // Somebody waits for it now: no settle time.
    if (!queue_.empty()) notBefore_ = std::chrono::steady_clock::now();
    *underway = running_ == index || !queue_.empty();
    NoteIdle();
    if (auto it = finished_.find(index); it != finished_.end()) {
      claimed = std::move(it->second);
      finished_.erase(it);
    }
  }
  changed_.notify_all();
  return claimed;
}

void PagePrefetcher::BuildHintedCopy(PagePyramid& page, const ReducedCopyHint& hint) {
  // Builds nothing unless the decoded page is the size the hint was made for; a level of 0 asks
  // for nothing.
  if (hint.level == 0 || page.page().width != hint.width || page.page().height != hint.height) {
    return;
  }
  // The level is asked for ahead of time; its returned value is discarded.
  if (hint.level < page.LevelCount() && !cancel_) page.Level(hint.level);
}

void PagePrefetcher::DecodeHintedCells(TiffHandle& handle, std::uint32_t index,
                                       std::uint64_t budget, const ReducedCopyHint& hint,
                                       PageOutcome& outcome) {
  if (hint.level == 0 || cancel_) return;
  // Reopens the page as blocks through the worker's own handle, at the directory offset of the
  // page.
  auto page = OpenBlockPage(handle, directoryOffsets_[index]);
  if (!page || page->width() != hint.width || page->height() != hint.height) return;
  // &cancel_ lets a newer wish stop the decode part way.
  outcome.cells = page->DecodeLevel(hint.level, budget, &cancel_);
  // A damaged cell is reported when the page is shown: its draw decodes it again.
  if (page->TakeDamage()) outcome.cells.clear();
  if (outcome.cells.empty() || hint.drawWidth <= 0 || hint.drawHeight <= 0 || cancel_) return;
  // No drawing ahead for Argb32 pages, nor when a draw at the hinted size would use another level
  // than the one just decoded.
  if (page->format() == PixelFormat::Argb32) return;
  if (page->LevelFor(hint.drawWidth, hint.drawHeight) != hint.level) return;
  DrawnAhead drawn{Framebuffer(hint.drawWidth, hint.drawHeight)};
  // The drawing is kept only if it succeeded and no cancel came in meanwhile.
  if (page->Draw(drawn.pixels, 0, 0, hint.drawWidth, hint.drawHeight) == Status::Ok && !cancel_) {
    outcome.drawn = std::move(drawn);
  }
}

void PagePrefetcher::DrawHinted(const ReducedCopyHint& hint, PageOutcome& outcome) {
  // Draws the whole decoded page scaled to the hinted size, only for the page size the hint was
  // made for.
  if (!outcome.page || hint.drawWidth <= 0 || hint.drawHeight <= 0 || cancel_) return;
  const DecodedPage& page = outcome.page->page();
  if (page.width != hint.width || page.height != hint.height) return;
  if (page.format == PixelFormat::Argb32) return;
  DrawnAhead drawn{Framebuffer(hint.drawWidth, hint.drawHeight)};
  DrawPageScaled(*outcome.page, drawn.pixels, 0, 0, hint.drawWidth, hint.drawHeight);
  if (!cancel_) outcome.drawn = std::move(drawn);
}

void PagePrefetcher::Run(const std::stop_token& stop, ReadableFile file) {
  std::unique_ptr<TiffHandle> handle;  // opened on the first job, used only here
  bool unusable = false;               // the file could not be opened again
  while (!stop.stop_requested()) {
    std::uint32_t index = 0;
    std::uint64_t budget = 0;
    ReducedCopyHint hint;
    {
      std::unique_lock lock(mutex_);
      // Returns when a stop is requested while waiting for work.
      if (!changed_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
      // Each new wish restarts the settle time.
      if (std::chrono::steady_clock::now() < notBefore_) {
        const auto deadline = notBefore_;
        // Waits until the deadline or until a new wish moves notBefore_, then starts over and
        // reads the queue afresh.
        changed_.wait_until(lock, stop, deadline, [&] { return notBefore_ != deadline; });
        continue;
      }
      index = queue_.front();
      queue_.pop_front();
      const std::uint64_t held = FinishedBytes();
      // The job is skipped rather than decoded when the file could not be reopened or finished
      // pages already use the allowance; a waiting Claim is woken and sees the page no longer
      // running.
      if (unusable || held >= allowance_) {
        NoteIdle();
        changed_.notify_all();
        continue;
      }
      // Example: allowance 100 MB, 70 MB held, page budget 64 MB: the page may use min(64, 30) =
      // 30 MB.
      budget = std::min(pageBudget_, allowance_ - held);
      hint = hint_;
      // Set under the lock so that Queue and Claim see the page as under way, with a fresh cancel
      // flag.
      running_ = index;
      cancel_ = false;
    }
    std::optional<PageOutcome> outcome;
    try {
      if (!handle && !unusable) {
        Status status = Status::Ok;
        std::string error;
        // The file is moved in once; after a failed open, unusable stays set and every later job
        // is skipped.
        handle = TiffHandle::Open(std::make_shared<const ReadableFile>(std::move(file)),
                                  maxAllocation_, &status, &error);
        unusable = handle == nullptr;
      }
      if (handle) outcome = DecodePageThrough(*handle, directoryOffsets_[index], budget, &cancel_);
      // A whole decoded page may get a reduced level and a drawing; a page decoded from blocks may
      // get hinted cells and a drawing.
      if (outcome && outcome->page) BuildHintedCopy(*outcome->page, hint);
      if (outcome && outcome->page) DrawHinted(hint, *outcome);
      if (outcome && outcome->fromBlocks) DecodeHintedCells(*handle, index, budget, hint, *outcome);
    } catch (const std::bad_alloc&) {
      outcome.reset();  // no answer: the codec decodes the page itself if it is shown
    }
    {
      const std::lock_guard lock(mutex_);
      // Cleared before the result is stored, and the notify below then wakes a Claim waiting on
      // this page.
      running_.reset();
      NoteIdle();
      // A page over a budget smaller than the page budget is no answer either.
      // What is not kept is freed at the end of the round, outside the lock.
      const bool answer =
          outcome && !cancel_ && !(outcome->status == Status::TooLarge && budget < pageBudget_);
      try {
        if (answer) finished_.insert_or_assign(index, std::move(*outcome));
      } catch (const std::bad_alloc&) {
        // Not kept: decoded again if it is shown.
      }
    }
    changed_.notify_all();
    // Runs outside the lock after each job that was decoded, whether or not its outcome was kept.
    if (pageEnded_) pageEnded_(index);
  }
}

}  // namespace tavik
