#include "platform/tiff_codec.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "platform/decoded_page.h"
#include "platform/page_budget.h"
#include "platform/page_pyramid.h"
#include "platform/scaler.h"
#include "platform/tiff_decode.h"
#include "platform/tiff_directory.h"
#include "platform/tiff_handle.h"

namespace tavik {
namespace {

// More pages than any document has; a chain longer than this is a broken file,
// and walking it must not keep the user waiting.
constexpr std::uint32_t kMaxPages = 100'000;
// libtiff's own buffers (strips, tiles, tag arrays) may need a little more than
// a small page budget allows for the decoded page itself.
constexpr std::uint64_t kMinLibtiffAllocation = std::uint64_t{64} << 20;

std::string WithDetail(std::string text, const std::string& detail) {
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

class TiffCodec final : public ImageCodec {
 public:
  TiffCodec(std::unique_ptr<TiffHandle> handle, std::vector<TiffPageLayout> pages,
            std::uint64_t budget)
      : handle_(std::move(handle)), pages_(std::move(pages)), budget_(budget) {}

  const std::vector<FrameDimensionId>& Dimensions() const override { return dimensions_; }

  std::uint32_t FrameCount(const FrameDimensionId& dimension) const override {
    return dimension == kFrameDimensionPage ? static_cast<std::uint32_t>(pages_.size()) : 0;
  }

  Status SelectFrame(const FrameDimensionId& dimension, std::uint32_t index) override {
    if (!(dimension == kFrameDimensionPage) || index >= pages_.size()) {
      return Status::InvalidParameter;
    }
    if (index != active_) {
      active_ = index;
      decoded_.reset();
      attempted_ = false;
    }
    return Status::Ok;
  }

  Status ActiveFrameInfo(FrameInfo* info) const override {
    if (info == nullptr) return Status::InvalidParameter;
    if (pages_.empty()) return Status::NoImage;
    *info = UprightFrameInfo(pages_[active_]);
    return Status::Ok;
  }

  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override {
    if (!attempted_) DecodeActive();
    if (!decoded_) return pageStatus_;
    DrawPageScaled(*decoded_, target, x, y, width, height);
    return Status::Ok;
  }

  void AddProblem(ImageProblem problem) { problems_.Add(std::move(problem)); }

  std::optional<ImageProblem> TakeProblem() override { return problems_.Take(); }

 private:
  // Decodes the active page once; a page that fails is reported once per file,
  // however often the user comes back to it.
  void DecodeActive() {
    attempted_ = true;
    pageStatus_ = Status::Ok;
    handle_->ClearError();
    PageDecodeResult result;
    if (!GoToActiveDirectory()) {
      result.status = Status::Damaged;
    } else {
      result = DecodeTiffPage(handle_->get(), budget_);
    }
    if (result.page) decoded_.emplace(std::move(*result.page));
    pageStatus_ = result.status;
    if (result.status != Status::Ok) Report(result);
  }

  // Jumps straight to the directory's offset: walking the chain from the start
  // costs tens of milliseconds per page change in a thousand-page file.
  bool GoToActiveDirectory() {
    TIFF* tif = handle_->get();
    const TiffPageLayout& page = pages_[active_];
    if (TIFFSetSubDirectory(tif, page.offset) && TIFFCurrentDirOffset(tif) == page.offset) {
      return true;
    }
    handle_->ClearError();
    return TIFFSetDirectory(tif, static_cast<tdir_t>(active_)) != 0;
  }

  void Report(const PageDecodeResult& result) {
    if (!reported_.insert(active_).second) return;
    std::string text = DisplayPath(handle_->path()) + ": page " + std::to_string(active_ + 1);
    switch (result.status) {
      case Status::Damaged:
        text += decoded_ ? " is damaged; only part of it could be shown"
                         : " is damaged and cannot be shown";
        break;
      case Status::TooLarge:
        text += " is too large to show";
        break;
      case Status::UnknownFormat:
        text += " is stored in a way TavikView cannot read";
        break;
      default:
        text += std::string(" cannot be shown: ") + StatusText(result.status);
        break;
    }
    const std::string& detail = result.reason.empty() ? handle_->FirstError() : result.reason;
    problems_.Add({result.status, WithDetail(std::move(text), detail)});
  }

  std::unique_ptr<TiffHandle> handle_;
  std::vector<TiffPageLayout> pages_;
  std::uint64_t budget_;
  std::vector<FrameDimensionId> dimensions_{kFrameDimensionPage};
  std::uint32_t active_ = 0;
  bool attempted_ = false;  // the active page has been decoded (or tried)
  Status pageStatus_ = Status::Ok;
  std::optional<PagePyramid> decoded_;  // the active page and its reduced copies
  std::set<std::uint32_t> reported_;
  ProblemQueue problems_;
};

}  // namespace

std::unique_ptr<ImageCodec> OpenTiffCodec(ReadableFile file, Status* status, std::string* message) {
  const std::string path = file.path();
  const std::uint64_t budget = PageBudgetBytes();
  std::string libtiffError;
  auto handle = TiffHandle::Open(std::move(file), std::max(budget, kMinLibtiffAllocation), status,
                                 &libtiffError);
  if (!handle) {
    *message = WithDetail(FileProblemText(path, *status), libtiffError);
    return nullptr;
  }
  DirectoryChain chain = ReadDirectoryChain(handle->get(), kMaxPages);
  if (chain.pages.empty()) {
    *status = Status::Damaged;
    *message = WithDetail(FileProblemText(path, *status), handle->FirstError());
    return nullptr;
  }
  // Pages past a broken or looping link cannot be shown; the user hears of it.
  std::optional<ImageProblem> chainProblem;
  if (chain.broken) {
    chainProblem = ImageProblem{
        Status::Damaged,
        WithDetail(DisplayPath(path) + ": the file is damaged after page " +
                       std::to_string(chain.pages.size()) + "; the pages after it cannot be shown",
                   handle->FirstError())};
  }
  *status = Status::Ok;
  auto codec = std::make_unique<TiffCodec>(std::move(handle), std::move(chain.pages), budget);
  if (chainProblem) codec->AddProblem(std::move(*chainProblem));
  return codec;
}

}  // namespace tavik
