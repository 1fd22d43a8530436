#include "platform/qt_codec/qt_image_codec.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <new>

#include "platform/image/page_problems.h"
#include "platform/image/problem_text.h"
#include "platform/qt_codec/image_sniff.h"
#include "platform/qt_codec/readable_file_device.h"
#include "platform/qt_codec/reader_warnings.h"
#include "platform/raster/colour_output.h"
#include "platform/raster/decoded_page.h"
#include "platform/raster/orientation.h"
#include "platform/raster/page_budget.h"
#include "platform/raster/scaler.h"

namespace tavik {
namespace {

// The resolution of a frame whose file declares none. None of these formats names
// a default of its own (PNG without pHYs, JFIF with unit 0, BMP with 0 pixels per
// metre: "unknown"), so they share the TIFF codec's, and a page without a
// resolution shows alike whichever codec read it.
constexpr float kUndeclaredDpi = 72.0f;

// Qt decodes every frame into at most this many bytes per pixel before we convert
// it; the budget is checked against this before any frame is read.
constexpr std::uint64_t kBytesPerDecodedPixel = 4;

bool WithinBudget(const QSize& size) {
  if (!size.isValid()) return true;  // unknown until read; Qt's allocation limit guards
  const auto pixels =
      static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height());
  return pixels <= PageBudgetBytes() / kBytesPerDecodedPixel;
}

// Qt's own per-image allocation limit, in whole MiB, set to the same budget.
int AllocationLimitMb() {
  const std::uint64_t mb = (PageBudgetBytes() + (1u << 20) - 1) >> 20;
  return static_cast<int>(std::min<std::uint64_t>(mb, INT_MAX));
}

// Dots per metre are whole numbers, so a resolution stored that way comes back up
// to 0.0127 dpi off (150 dpi is 5905.5 per metre, stored as 5906: 150.01 dpi), and
// the viewer's truncation would then turn 149.99 into 149. Rounding to a tenth
// recovers every resolution a file means (one below a tenth keeps its own value).
float DotsPerMetreToDpi(int dotsPerMetre) {
  const double dpi = dotsPerMetre * 0.0254;
  const double tenths = std::round(dpi * 10.0) / 10.0;
  return static_cast<float>(tenths > 0.0 ? tenths : dpi);
}

struct Resolution {
  float xDpi = kUndeclaredDpi;
  float yDpi = kUndeclaredDpi;
};

// A QImage cannot say whether its resolution came from the file: a reader that
// finds none leaves the default every new QImage gets (which depends on the
// screen, if any). Both axes at that default count as none declared. A file that
// declares exactly the default on both axes is then read as 72 x 72 dpi, which
// changes no page's proportions, the only use the viewer makes of resolution.
Resolution ResolutionOf(const QImage& image) {
  const QImage fresh(1, 1, QImage::Format_Mono);
  const int x = image.dotsPerMeterX();
  const int y = image.dotsPerMeterY();
  if (x == fresh.dotsPerMeterX() && y == fresh.dotsPerMeterY()) return {};
  Resolution r;
  if (x > 0) r.xDpi = DotsPerMetreToDpi(x);
  if (y > 0) r.yDpi = DotsPerMetreToDpi(y);
  return r;
}

// The orientation (as the TIFF and EXIF Orientation tags number them) that
// Qt's reader found in the file, e.g. a JPEG's EXIF Orientation.
std::uint16_t OrientationOf(QImageIOHandler::Transformations t) {
  switch (static_cast<int>(t)) {
    case QImageIOHandler::TransformationMirror:
      return 2;
    case QImageIOHandler::TransformationRotate180:
      return 3;
    case QImageIOHandler::TransformationFlip:
      return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
      return 5;
    case QImageIOHandler::TransformationRotate90:
      return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
      return 7;
    case QImageIOHandler::TransformationRotate270:
      return 8;
    default:
      return 1;
  }
}

// Copies a decoded frame into the form the scaler draws: grey stays one byte per
// pixel, everything else becomes 32-bit RGB, premultiplied when it has alpha.
Status ToDecodedPage(QImage image, DecodedPage* page) {
  if (image.format() == QImage::Format_Grayscale8) {
    page->format = PixelFormat::Gray8;
  } else if (image.hasAlphaChannel()) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    page->format = PixelFormat::Argb32;
  } else {
    image.convertTo(QImage::Format_RGB32);
    page->format = PixelFormat::Rgb32;
  }
  if (image.isNull()) return Status::OutOfMemory;  // the conversion could not allocate
  page->width = static_cast<std::uint32_t>(image.width());
  page->height = static_cast<std::uint32_t>(image.height());
  page->stride = RowBytes(page->format, page->width);
  try {
    page->bytes.resize(page->stride * page->height);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory;
  }
  for (std::uint32_t y = 0; y < page->height; ++y)
    std::memcpy(page->row(y), image.constScanLine(static_cast<int>(y)), page->stride);
  return Status::Ok;
}

// The colour step of a frame from the ICC profile its file embeds (Qt keeps
// the profiles it understands); null when it has none. *refused: Little CMS
// refuses it.
std::shared_ptr<const ColourTransform> ColourStepOf(const QImage& image, bool* refused) {
  *refused = false;
  const QByteArray icc = image.colorSpace().iccProfile();
  if (icc.isEmpty()) return nullptr;
  const auto samples =
      image.format() == QImage::Format_Grayscale8 ? ColourSamples::Grey : ColourSamples::Rgb;
  return ColourStepFor(std::span(reinterpret_cast<const std::uint8_t*>(icc.constData()),
                                 static_cast<std::size_t>(icc.size())),
                       samples, refused);
}

// One of Qt's readers for this format over its own device on the checked file.
class FileReader {
 public:
  FileReader(std::shared_ptr<const ReadableFile> file, const QByteArray& format)
      : device_(std::move(file)), reader_(&device_, format) {
    reader_.setAutoDetectImageFormat(false);  // this format's reader, and no other
    // The file's orientation (EXIF) is applied by the codec itself, as a
    // TIFF's is, so sizes and resolutions turn with the pixels.
    reader_.setAutoTransform(false);
    reader_.setAllocationLimit(AllocationLimitMb());
  }
  QImageReader& get() { return reader_; }

 private:
  ReadableFileDevice device_;
  QImageReader reader_;  // declared after the device it reads, so destroyed first
};

class QtImageCodec final : public ImageCodec {
 public:
  QtImageCodec(std::shared_ptr<const ReadableFile> file, QByteArray format, bool animated,
               std::uint32_t frames, QSize firstSize)
      : file_(std::move(file)),
        format_(std::move(format)),
        animated_(animated),
        frameCount_(frames),
        firstSize_(firstSize),
        problems_(file_->path()) {
    dimensions_.push_back(animated_ ? kFrameDimensionTime : kFrameDimensionPage);
  }

  const std::vector<FrameDimensionId>& Dimensions() const override { return dimensions_; }

  std::uint32_t FrameCount(const FrameDimensionId& dimension) const override {
    return dimension == dimensions_.front() ? frameCount_ : 0;
  }

  Status SelectFrame(const FrameDimensionId& dimension, std::uint32_t index) override {
    if (!(dimension == dimensions_.front()) || index >= frameCount_)
      return Status::InvalidParameter;
    if (index != active_) {
      active_ = index;
      decoded_.reset();
      decodeStatus_.reset();
    }
    return Status::Ok;
  }

  Status ActiveFrameInfo(FrameInfo* info) const override {
    // The resolution is known only once the frame is read, so asking reads it.
    if (EnsureDecoded() == Status::Ok) {
      info->width = decoded_->width;
      info->height = decoded_->height;
      info->xDpi = resolution_.xDpi;
      info->yDpi = resolution_.yDpi;
      info->opaque = decoded_->format != PixelFormat::Argb32;
      return Status::Ok;
    }
    // Undecodable: the size its header gives, so the page keeps its place.
    const QSize size = HeaderSize();
    if (!size.isValid()) return Status::Damaged;
    info->width = static_cast<std::uint32_t>(size.width());
    info->height = static_cast<std::uint32_t>(size.height());
    info->xDpi = kUndeclaredDpi;
    info->yDpi = kUndeclaredDpi;
    return Status::Ok;
  }

  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override {
    const Status status = EnsureDecoded();
    if (status != Status::Ok) return status;
    DrawPageScaled(*decoded_, target, x, y, width, height);
    return Status::Ok;
  }

  std::optional<ImageProblem> TakeProblem() override { return problems_.Take(); }

 private:
  // A reader whose next read() gives frame `index`; null when that frame cannot be
  // reached. An animation's frames build on each other, so reaching a later one
  // reads those before it (and going back starts again); a file of still images
  // jumps straight to the one asked for (its reader does not step on by itself).
  QImageReader* ReaderAt(std::uint32_t index) const {
    if (!animated_) {
      reader_ = std::make_unique<FileReader>(file_, format_);
      QImageReader& reader = reader_->get();
      if (index > 0 && !reader.jumpToImage(static_cast<int>(index))) return nullptr;
      return &reader;
    }
    if (!reader_ || index < nextFrame_) {
      reader_ = std::make_unique<FileReader>(file_, format_);
      nextFrame_ = 0;
    }
    QImageReader& reader = reader_->get();
    while (nextFrame_ < index) {
      QImage skipped;
      if (!WithinBudget(firstSize_) || !reader.read(&skipped)) {
        reader_.reset();
        return nullptr;
      }
      ++nextFrame_;
    }
    return &reader;
  }

  // Size of the active frame from the file's headers, without decoding it,
  // turned upright.
  QSize HeaderSize() const {
    if (animated_ || active_ == 0) return firstSize_;  // an animation's frames share its size
    QImageReader* reader = ReaderAt(active_);
    if (reader == nullptr) return QSize();
    return SwapsAxes(OrientationOf(reader->transformation())) ? reader->size().transposed()
                                                              : reader->size();
  }

  Status EnsureDecoded() const {
    if (!decodeStatus_) {
      bool partial = false;
      decodeStatus_ = Decode(&partial);
      if (*decodeStatus_ != Status::Ok) Report(*decodeStatus_, false);
      // What the reader could read is shown; the user hears the rest is missing.
      if (*decodeStatus_ == Status::Ok && partial) Report(Status::Damaged, true);
    }
    return *decodeStatus_;
  }

  // *partial: the reader warned while it read the frame, which it hands back
  // with what it could not read filled in.
  Status Decode(bool* partial) const {
    // Every frame of an animation has its size, and reaching one reads those before.
    if (animated_ && !WithinBudget(firstSize_)) return Status::TooLarge;
    QImageReader* reader = ReaderAt(active_);
    if (reader == nullptr) return Status::Damaged;
    if (!WithinBudget(reader->size())) return Status::TooLarge;
    QImage image;
    bool read = false;
    {
      const ReaderWarnings warnings;
      read = reader->read(&image);
      *partial = warnings.any();
    }
    ++nextFrame_;
    if (!read || image.isNull()) {
      reader_.reset();
      return Status::Damaged;
    }
    Resolution resolution = ResolutionOf(image);
    const std::uint16_t orientation = OrientationOf(reader->transformation());
    bool profileRefused = false;
    const auto colour = ColourStepOf(image, &profileRefused);
    auto page = std::make_unique<DecodedPage>();
    // Handed over, so a conversion that can work in place does not copy the frame.
    const Status status = ToDecodedPage(std::move(image), page.get());
    if (status != Status::Ok) return status;
    if (colour) colour->ConvertPage(*page);
    if (profileRefused) problems_.ReportUnusableProfile(active_);
    try {
      *page = MakeUpright(std::move(*page), orientation);
    } catch (const std::bad_alloc&) {
      return Status::OutOfMemory;
    }
    if (SwapsAxes(orientation)) std::swap(resolution.xDpi, resolution.yDpi);
    resolution_ = resolution;
    decoded_ = std::move(page);
    return Status::Ok;
  }

  // Each frame's failure is told once, however often it is drawn or selected.
  void Report(Status status, bool partShown) const {
    problems_.ReportPage(active_, status, partShown);
  }

  const std::shared_ptr<const ReadableFile> file_;
  const QByteArray format_;
  const bool animated_;
  const std::uint32_t frameCount_;
  const QSize firstSize_;  // header size of frame 0
  std::vector<FrameDimensionId> dimensions_;
  std::uint32_t active_ = 0;

  // What reading has found so far; filled on demand by the const queries.
  mutable std::unique_ptr<FileReader> reader_;
  mutable std::uint32_t nextFrame_ = 0;         // the frame reader_ reads next
  mutable std::optional<Status> decodeStatus_;  // of the active frame, once tried
  mutable std::unique_ptr<DecodedPage> decoded_;
  mutable Resolution resolution_;
  mutable PageProblems problems_;
};

struct Sniffed {
  SniffedFormat format = SniffedFormat::None;
  ScreenSize gifScreen;
};

Sniffed SniffFile(const ReadableFile& file) {
  std::uint8_t head[kSniffBytes];
  const std::int64_t got = file.ReadAt(0, head, sizeof head);
  if (got <= 0) return {};
  const std::span bytes(head, static_cast<std::size_t>(got));
  return {SniffImageFormat(bytes), GifScreenSize(bytes)};
}

}  // namespace

std::unique_ptr<ImageCodec> OpenQtImageCodec(std::shared_ptr<const ReadableFile> file,
                                             Status* status, std::string* message) {
  const Sniffed sniffed = SniffFile(*file);
  const char* name = QtFormatName(sniffed.format);
  // Not one of ours, or Qt lacks the reader for it (a plugin not installed).
  if (name == nullptr || !QImageReader::supportedImageFormats().contains(name)) {
    *status = Status::UnknownFormat;
    return nullptr;
  }
  FileReader probe(file, name);
  QImageReader& reader = probe.get();
  // A file whose header does not even give the first frame's size is no image.
  if (!reader.canRead() || !reader.size().isValid()) {
    *status = Status::Damaged;
    *message = FileProblemText(file->path(), *status);
    return nullptr;
  }
  // A reader that cannot count its images has one.
  const int count = reader.imageCount();
  const auto frames = static_cast<std::uint32_t>(std::max(count, 1));
  *status = Status::Ok;
  // Qt decodes every GIF frame at the screen size, while its reader reports the
  // size of a frame's own block (or gives up on a screen it thinks too large), so
  // the budget and the frame size come from the screen the file declares.
  // Other formats give the stored size, which an orientation may turn.
  QSize firstSize = sniffed.format == SniffedFormat::Gif
                        ? QSize(sniffed.gifScreen.width, sniffed.gifScreen.height)
                        : reader.size();
  if (sniffed.format != SniffedFormat::Gif && SwapsAxes(OrientationOf(reader.transformation()))) {
    firstSize.transpose();
  }
  return std::make_unique<QtImageCodec>(std::move(file), QByteArray(name),
                                        reader.supportsAnimation(), frames, firstSize);
}

}  // namespace tavik
