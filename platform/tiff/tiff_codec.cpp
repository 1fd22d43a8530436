#include "platform/tiff/tiff_codec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/image/page_problems.h"
#include "platform/image/problem_text.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/page_budget.h"
#include "platform/raster/scaler.h"
#include "platform/tiff/page_cache.h"
#include "platform/tiff/page_prefetcher.h"
#include "platform/tiff/tiff_chain.h"
#include "platform/tiff/tiff_directory.h"
#include "platform/tiff/tiff_handle.h"
#include "platform/tiff/tiff_page_layouts.h"
#include "platform/tiff/tiff_page_reader.h"

namespace tavik {
namespace {

// More pages than any document has; a chain longer than this is a broken file,
// and walking it must not keep the user waiting.
constexpr std::uint32_t kMaxPages = 100'000;
// libtiff's own buffers (strips, tiles, tag arrays) may need a little more than
// a small page budget allows for the decoded page itself.
constexpr std::uint64_t kMinLibtiffAllocation = std::uint64_t{64} << 20;

// The rectangle (x, y, width, height) lies whole inside `target`.
bool LiesWhollyIn(const Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height) {
  return x >= 0 && y >= 0 && std::int64_t{x} + width <= target.width() &&
         std::int64_t{y} + height <= target.height();
}

class TiffCodec final : public ImageCodec {
 public:
  TiffCodec(std::unique_ptr<TiffHandle> handle, TiffPageLayouts pages, std::uint64_t budget,
            std::uint64_t maxAllocation, TiffCodecOptions options)
      : handle_(std::move(handle)),
        pages_(std::move(pages)),
        budget_(budget),
        maxAllocation_(maxAllocation),
        options_(std::move(options)),
        neighbours_(std::min(budget, kNeighbourCacheBytes)),
        problems_(handle_->path()),
        prefetch_(pages_.size() > 1 && PagePrefetcher::Worthwhile()) {}

  // The worker goes first: it is cancelled and joined before anything it reads.
  ~TiffCodec() override { prefetcher_.reset(); }

  const std::vector<FrameDimensionId>& Dimensions() const override { return dimensions_; }

  std::uint32_t FrameCount(const FrameDimensionId& dimension) const override {
    return dimension == kFrameDimensionPage ? pages_.size() : 0;
  }

  Status SelectFrame(const FrameDimensionId& dimension, std::uint32_t index) override {
    if (!(dimension == kFrameDimensionPage) || index >= pages_.size()) {
      return Status::InvalidParameter;
    }
    if (index != active_) {
      // The page shown so far stays at hand in case the user comes back: a
      // page drawn from its blocks with the cells of the level it was last
      // drawn at, or not at all when it has none (the background decoder then
      // prepares it like any neighbour).
      if (shown_ && shown_->fromBlocks) {
        shown_->cells =
            tiles_ ? tiles_->HeldCells(hint_.level) : std::vector<BlockPage::HeldCell>{};
        if (shown_->cells.empty()) shown_.reset();
      }
      if (shown_) neighbours_.Put(active_, std::move(*shown_));
      shown_.reset();
      tiles_.reset();
      blocksDecodedHere_ = false;
      behind_ = false;
      pending_ = false;
      levelAskedBehind_.reset();
      levelUnderway_ = false;
      StopWatching();
      active_ = index;
      // Asked about for the first time: its directory is read now. One that
      // cannot be read leaves the page damaged, reported when it is drawn.
      pages_.Load(*handle_, active_);
      CollectFinished();
      neighbours_.KeepAround(active_);
    }
    return Status::Ok;
  }

  Status ActiveFrameInfo(FrameInfo* info) const override {
    if (info == nullptr) return Status::InvalidParameter;
    const TiffPageLayout* layout = pages_.Find(active_);
    if (layout == nullptr) return Status::Damaged;
    *info = UprightFrameInfo(*layout);
    if (shown_ && shown_->page) info->opaque = shown_->page->page().format != PixelFormat::Argb32;
    if (shown_ && shown_->fromBlocks && tiles_)
      info->opaque = tiles_->format() != PixelFormat::Argb32;
    return Status::Ok;
  }

  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override {
    pending_ = false;
    if (!shown_) ShowActive();
    // Decoding behind: drawn when the owner has been told and draws again.
    if (!shown_) {
      pending_ = behind_;  // or abandoned
      return Status::Ok;
    }
    // Drawn ahead at this size: a copy.
    if (CopyDrawnAhead(target, x, y, width, height)) {
      PrefetchNeighbours();
      return Status::Ok;
    }
    if (shown_->fromBlocks && BlocksBehind(width, height)) {
      pending_ = true;
      return Status::Ok;
    }
    Status status = shown_->page ? Status::Ok : shown_->status;
    if (shown_->page) {
      DrawPageScaled(*shown_->page, target, x, y, width, height);
      if (width > 0 && height > 0) {
        const DecodedPage& page = shown_->page->page();
        hint_ = {page.width, page.height,
                 shown_->page->LevelFor(static_cast<std::uint32_t>(width),
                                        static_cast<std::uint32_t>(height))};
      }
    } else if (shown_->fromBlocks) {
      status = DrawFromBlocks(target, x, y, width, height);
      if (tiles_ && width > 0 && height > 0) {
        hint_ = {tiles_->width(), tiles_->height(), tiles_->LevelFor(width, height)};
      }
    }
    // Drawn whole inside the target: neighbours of the same size are drawn
    // ahead at this size.
    const bool whole = LiesWhollyIn(target, x, y, width, height);
    hint_.drawWidth = whole ? width : 0;
    hint_.drawHeight = whole ? height : 0;
    PrefetchNeighbours();
    return status;
  }

  void AddProblem(ImageProblem problem) { problems_.AddFileProblem(std::move(problem)); }

  // Starts the background decoder on the active page, before anything is drawn
  // (TiffCodecOptions::decodeFirstPageAtOnce). A page whose directory cannot be
  // read is left to the first draw, which reports it.
  void DecodeActivePageNow() {
    if (!PagePrefetcher::Worthwhile() || pages_.Find(active_) == nullptr) return;
    if (StartPrefetcher()) prefetcher_->DecodeNow(active_, budget_);
  }

  std::optional<ImageProblem> TakeProblem() override { return problems_.Take(); }

  void DecodeBehind(std::function<void()> pageReady) override {
    if (PagePrefetcher::Worthwhile()) pageReady_ = std::move(pageReady);
  }

  bool ActivePagePending() const override { return pending_; }

  void StopWhen(const std::atomic<bool>* abandon) override { abandon_ = abandon; }

 private:
  // Makes the active page's decode the one shown: kept from before, handed
  // over by the worker, or decoded here. A page that fails is reported once
  // per file, when it is first shown, however often the user comes back to it.
  void ShowActive() {
    if (pages_.Find(active_) == nullptr) {
      shown_.emplace();
      shown_->status = Status::Damaged;
      shown_->detail = pages_.Why(active_);
      Report(*shown_);
      return;
    }
    std::optional<PageOutcome> outcome = neighbours_.Take(active_);
    if (!outcome && prefetcher_) {
      if (pageReady_) {
        WatchForEnd();
        bool underway = false;
        outcome = prefetcher_->ClaimIfDone(active_, &underway);
        if (!outcome && underway) {
          behind_ = true;
          return;
        }
      } else {
        outcome = prefetcher_->Claim(active_);
      }
    }
    // Pixels decoded before the file was rewritten or cut are not the file's.
    if (outcome && outcome->stamp != handle_->file().Stamp()) outcome.reset();
    // Once: a decode behind that gave nothing (no memory, the file unreadable
    // there) is not asked for again, the page is decoded here.
    if (!outcome && pageReady_ && !behind_ && StartPrefetcher()) {
      // With the reduced copy the page on screen was drawn from, when the size
      // is the same: the draw then only copies it.
      WatchForEnd();
      prefetcher_->DecodeNow(active_, budget_, hint_);
      behind_ = true;
      return;
    }
    StopWatching();
    behind_ = false;
    if (!outcome) {
      outcome = DecodePageThrough(*handle_, pages_.DirectoryOffset(active_), budget_, abandon_,
                                  options_.largestDraw);
      if (!outcome) return;  // abandoned
      // A page drawn from its blocks is told of when a draw decodes them.
      if (options_.decodedOnCallerThread && !outcome->fromBlocks) {
        options_.decodedOnCallerThread(active_);
      }
    }
    shown_ = std::move(outcome);
    if (shown_->status != Status::Ok) Report(*shown_);
    if (pages_.Find(active_)->profileRefused) problems_.ReportUnusableProfile(active_);
  }

  // The active page drawn ahead into a rectangle of this size, copied to the
  // target when the rectangle lies whole inside it; false otherwise.
  bool CopyDrawnAhead(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height) {
    if (!shown_->drawn) return false;
    const Framebuffer& drawn = shown_->drawn->pixels;
    if (drawn.width() != width || drawn.height() != height ||
        !LiesWhollyIn(target, x, y, width, height)) {
      return false;
    }
    for (std::int32_t row = 0; row < height; ++row) {
      std::memcpy(target.row(y + row) + x, drawn.row(row),
                  static_cast<std::size_t>(width) * sizeof(Argb));
    }
    return true;
  }

  // The owner is to be told when the active page's decode behind ends. Set
  // before the worker is asked about the page, so that an end between its
  // answer and this is not missed (at worst the owner draws once more).
  void WatchForEnd() { awaited_.store(active_); }
  void StopWatching() { awaited_.store(kNoPage); }

  // On the worker: the decode of `page` has ended.
  void PageEnded(std::uint32_t page) {
    std::uint32_t expected = page;
    if (awaited_.compare_exchange_strong(expected, kNoPage)) pageReady_();
  }

  // The active page's blocks, with the cells decoded ahead for it; false when
  // they cannot be read.
  bool OpenTiles() {
    if (!tiles_) {
      tiles_ = OpenBlockPage(*handle_, pages_.DirectoryOffset(active_));
      if (tiles_) tiles_->Adopt(std::move(shown_->cells));
      if (tiles_) tiles_->StopWhen(abandon_);
      shown_->cells.clear();
    }
    return tiles_ != nullptr;
  }

  // When decoding behind: a draw of the page's blocks to width x height that
  // would decode a whole level of cells here has that level decoded behind
  // instead, once per level; true while that is under way. A level whose cells
  // come back incomplete (too large to keep, or damaged) is drawn here.
  bool BlocksBehind(std::int32_t width, std::int32_t height) {
    if (!pageReady_ || width <= 0 || height <= 0 || !OpenTiles()) return false;
    const unsigned level = tiles_->LevelFor(width, height);
    if (level == 0 || tiles_->HoldsLevel(level)) return false;
    if (levelAskedBehind_ == level) {
      // Asked once: wait for it while under way; once back, the worker is left
      // alone (a scroll must not drop the neighbours it decodes ahead) and what
      // the level lacks is drawn here.
      if (!levelUnderway_) return false;
      WatchForEnd();
      bool underway = false;
      std::optional<PageOutcome> outcome = prefetcher_->ClaimIfDone(active_, &underway);
      if (underway && !outcome) return true;
      levelUnderway_ = false;
      StopWatching();
      if (outcome && outcome->stamp == handle_->file().Stamp()) {
        tiles_->Adopt(std::move(outcome->cells));
      }
      return false;
    }
    if (!StartPrefetcher()) return false;
    WatchForEnd();
    levelAskedBehind_ = level;
    levelUnderway_ = true;
    prefetcher_->DecodeNow(active_, budget_, {tiles_->width(), tiles_->height(), level});
    return true;
  }

  // A large page: the tiles or strips the view needs, decoded through this
  // thread's handle (those decoded ahead taken over). The first block that
  // fails is reported, as a partly damaged page.
  Status DrawFromBlocks(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
    if (!OpenTiles()) {
      PageOutcome failed;
      failed.status = Status::Damaged;
      failed.detail = handle_->FirstError();
      Report(failed);
      return Status::Damaged;
    }
    const std::uint64_t decodedBefore = tiles_->TilesDecoded();
    const Status status = tiles_->Draw(target, x, y, width, height);
    // Blocks decoded here, not ahead: told once per page shown.
    if (tiles_->TilesDecoded() != decodedBefore && !blocksDecodedHere_) {
      blocksDecodedHere_ = true;
      if (options_.decodedOnCallerThread) options_.decodedOnCallerThread(active_);
    }
    if (std::optional<std::string> why = tiles_->TakeDamage()) {
      PageOutcome damaged;
      damaged.status = Status::Damaged;
      damaged.fromBlocks = true;
      damaged.detail = std::move(*why);
      Report(damaged);
    }
    return status;
  }

  // Moves what the worker finished into the cache, on this thread.
  void CollectFinished() {
    if (!prefetcher_) return;
    for (auto& [index, outcome] : prefetcher_->TakeFinished()) {
      neighbours_.Put(index, std::move(outcome));
    }
  }

  // After a page is shown: the next page and the previous one, if they are not
  // at hand, are decoded in the background within what the cache has room for.
  void PrefetchNeighbours() {
    if (!prefetch_ || !StartPrefetcher()) return;
    CollectFinished();
    neighbours_.KeepAround(active_);
    std::vector<std::uint32_t> wanted;
    if (active_ + 1 < pages_.size() && !HeldAsShown(active_ + 1)) wanted.push_back(active_ + 1);
    if (active_ > 0 && !HeldAsShown(active_ - 1)) wanted.push_back(active_ - 1);
    prefetcher_->Want(wanted, neighbours_.Room(), hint_);
  }

  // A neighbour is held, and if it was drawn ahead, at the size pages are now
  // drawn at: one drawn at another (the window was resized) is made again.
  bool HeldAsShown(std::uint32_t index) const {
    const PageOutcome* held = neighbours_.Find(index);
    if (held == nullptr) return false;
    if (!held->drawn || hint_.drawWidth <= 0 || hint_.drawHeight <= 0) return true;
    return held->drawn->pixels.width() == hint_.drawWidth &&
           held->drawn->pixels.height() == hint_.drawHeight;
  }

  // Makes the background decoder if there is none yet; false when it cannot read the file.
  bool StartPrefetcher() {
    if (prefetcher_) return true;
    ReadableFile own = handle_->file().Duplicate();
    if (!own.IsOpen()) return false;
    prefetcher_ = std::make_unique<PagePrefetcher>(
        std::move(own), pages_.DirectoryOffsets(), maxAllocation_, budget_, options_.settleTime,
        options_.backgroundIdle, [this](std::uint32_t page) { PageEnded(page); });
    return true;
  }

  void Report(const PageOutcome& outcome) {
    const bool partShown = outcome.page.has_value() || outcome.fromBlocks;
    problems_.ReportPage(active_, outcome.status, partShown, outcome.detail);
  }

  std::unique_ptr<TiffHandle> handle_;
  TiffPageLayouts pages_;  // where each page's directory is; layouts read as pages are used
  std::uint64_t budget_;
  std::uint64_t maxAllocation_;
  TiffCodecOptions options_;
  std::vector<FrameDimensionId> dimensions_{kFrameDimensionPage};
  std::uint32_t active_ = 0;
  std::optional<PageOutcome> shown_;  // the active page's decode, once it has been drawn
  std::unique_ptr<BlockPage> tiles_;  // the active page's blocks, when it is drawn from them
  bool blocksDecodedHere_ = false;    // tiles_ has decoded blocks on this thread
  PageCache neighbours_;
  PageProblems problems_;  // each page's failure told once per file
  bool prefetch_;          // more than one page, and a second core to decode on
  ReducedCopyHint hint_;   // the reduced copy the last draw of a decoded page read
  // Set once, before any page is awaited: the owner draws again when told.
  std::function<void()> pageReady_;
  bool behind_ = false;   // the active page is, or was just, decoded behind
  bool pending_ = false;  // the last draw drew nothing: the page is decoded behind
  const std::atomic<bool>* abandon_ = nullptr;  // raised: draws decode no more
  bool levelUnderway_ = false;                  // that level's decode behind is not yet taken
  std::optional<unsigned> levelAskedBehind_;    // of the active page's blocks
  static constexpr std::uint32_t kNoPage = UINT32_MAX;
  std::atomic<std::uint32_t> awaited_{kNoPage};  // the page whose end the owner is told of
  // Started after the first page is shown, or at once to decode the first page.
  std::unique_ptr<PagePrefetcher> prefetcher_;
};

}  // namespace

std::unique_ptr<ImageCodec> OpenTiffCodec(std::shared_ptr<const ReadableFile> file, Status* status,
                                          std::string* message, TiffCodecOptions options) {
  const std::string path = file->path();
  const std::uint64_t budget = PageBudgetBytes();
  const std::uint64_t maxAllocation = std::max(budget, kMinLibtiffAllocation);
  std::string libtiffError;  // for developers; the user is told the status alone
  auto handle = TiffHandle::Open(std::move(file), maxAllocation, status, &libtiffError);
  if (!handle) {
    *message = FileProblemText(path, *status);
    return nullptr;
  }
  // Only the links between directories are read here; each page's tags are
  // read when the page is first used. libtiff has just read page 1's directory,
  // which must be where the chain starts.
  DirectoryOffsets chain = WalkDirectoryChain(handle->file(), kMaxPages);
  if (chain.offsets.empty() || chain.offsets.front() != TIFFCurrentDirOffset(handle->get())) {
    *status = Status::Damaged;
    *message = FileProblemText(path, *status);
    return nullptr;
  }
  TiffPageLayouts pages(std::move(chain.offsets), ReadPageLayout(handle->get()));
  // Pages past a broken or looping link cannot be shown; the user hears of it.
  std::optional<ImageProblem> chainProblem;
  if (chain.broken) {
    chainProblem = ImageProblem{
        Status::Damaged, DisplayPath(path) + ": the file is damaged after page " +
                             std::to_string(pages.size()) + "; the pages after it cannot be shown"};
  }
  *status = Status::Ok;
  const bool decodeFirstPage = options.decodeFirstPageAtOnce;
  auto codec = std::make_unique<TiffCodec>(std::move(handle), std::move(pages), budget,
                                           maxAllocation, std::move(options));
  if (chainProblem) codec->AddProblem(std::move(*chainProblem));
  if (decodeFirstPage) codec->DecodeActivePageNow();
  return codec;
}

}  // namespace tavik
