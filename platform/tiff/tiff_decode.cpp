#include "platform/tiff/tiff_decode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/raster/orientation.h"
#include "platform/raster/page_budget.h"
#include "platform/raster/page_pyramid.h"
#include "platform/tiff/data_loss.h"
#include "platform/tiff/jpeg_page.h"
#include "platform/tiff/layout_text.h"
#include "platform/tiff/pixel_words.h"
#include "platform/tiff/row_conversion.h"
#include "platform/tiff/stored_block.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Rows decoded at a time through the RGBA interface: enough to amortise its
// per-call set-up, small enough that the 32-bit band stays cheap.
constexpr std::uint64_t kFallbackBandBytes = 8 * kMiB;

std::string MegabytesText(std::uint64_t bytes) {
  return std::to_string((bytes + kMiB - 1) / kMiB) + " MB";
}

PageDecodeResult TooLarge(std::uint64_t needed, std::uint64_t budget) {
  PageDecodeResult result;
  result.status = Status::TooLarge;
  result.reason = "its decoded pixels need " + MegabytesText(needed) + ", more than the " +
                  MegabytesText(budget) + " allowed (TAVIKVIEW_MAX_PAGE_MB)";
  return result;
}

// Flips every bit of `bytes` bytes, eight bytes at a time.
void Invert(std::uint8_t* data, std::size_t bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    word = ~word;
    std::memcpy(data + i, &word, 8);
  }
  for (; i < bytes; ++i) data[i] = static_cast<std::uint8_t>(~data[i]);
}

enum class DirectOutcome { Complete, Partial, BlockTooLarge, NotDirect, Cancelled };

bool Raised(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Reads every strip or tile into the page. A block that fails keeps what the
// decoder produced before failing, over a buffer filled with white, where the
// conversion turns that into white; otherwise it stays white in the page.
class DirectReader {
 public:
  DirectReader(TIFF* tif, const SampleLayout& layout, const RowConversion& conversion,
               DecodedPage& page, const std::atomic<bool>* cancel)
      : tif_(tif), s_(layout), conversion_(conversion), page_(page), cancel_(cancel) {}

  DirectOutcome Run(std::uint64_t budget, std::uint64_t* blockBytesOut) {
    const DirectKind kind = conversion_.kind();
    // libjpeg upsamples and converts to RGB; the block sizes below then count
    // RGB samples.
    if (kind == DirectKind::JpegYCbCr &&
        !TIFFSetField(tif_, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB)) {
      return DirectOutcome::NotDirect;
    }
    StoredBlock block(tif_, s_, conversion_);
    *blockBytesOut = block.Bytes();
    // Rows laid out otherwise than plain samples are left to the RGBA interface.
    if (!block.Plain()) return DirectOutcome::NotDirect;
    if (block.Bytes() > budget) return DirectOutcome::BlockTooLarge;
    if (!s_.tiled && (kind == DirectKind::Bilevel || kind == DirectKind::Gray8) &&
        conversion_.InputRowBytes(0, s_.width) == page_.stride && !conversion_.HasColourStep()) {
      return ReadStripsInPlace();
    }
    const bool convertUnread = conversion_.ConvertsUnreadRows();
    bool allRead = true;
    for (std::uint32_t y0 = 0; y0 < s_.height; y0 += s_.blockHeight) {
      const std::uint32_t rows = std::min(s_.blockHeight, s_.height - y0);
      for (std::uint32_t x0 = 0; x0 < s_.width; x0 += s_.blockWidth) {
        if (Raised(cancel_)) return DirectOutcome::Cancelled;
        const std::uint32_t columns = std::min(s_.blockWidth, s_.width - x0);
        const bool read = block.Read(x0, y0);
        allRead = allRead && read;
        if (read || convertUnread) block.ConvertInto(page_, x0, y0, columns, rows);
        if (s_.width - x0 <= s_.blockWidth) break;  // no wrap past 2^32
      }
      if (s_.height - y0 <= s_.blockHeight) break;  // no wrap past 2^32
    }
    return allRead ? DirectOutcome::Complete : DirectOutcome::Partial;
  }

 private:
  // 1-bit and 8-bit grey strips have exactly the page's row layout: they are
  // decoded straight into the page, with no strip buffer to fill and copy.
  DirectOutcome ReadStripsInPlace() {
    const bool minIsWhite = s_.photometric == PHOTOMETRIC_MINISWHITE;
    LossWatch losses(tif_);
    bool allRead = true;
    for (std::uint32_t y0 = 0; y0 < s_.height; y0 += s_.blockHeight) {
      if (Raised(cancel_)) return DirectOutcome::Cancelled;
      const std::uint32_t rows = std::min(s_.blockHeight, s_.height - y0);
      std::uint8_t* rowsStart = page_.row(y0);
      const std::size_t bytes = page_.stride * rows;
      std::memset(rowsStart, StoredWhiteByte(s_), bytes);
      const tmsize_t got = TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y0, 0), rowsStart,
                                                static_cast<tmsize_t>(bytes));
      // A decoder that reported broken data may still have returned success.
      allRead = allRead && got >= 0 && !losses.Lost();
      // The page keeps 1 (or 255) for white; min-is-white files store 0.
      if (minIsWhite) Invert(rowsStart, bytes);
      if (s_.height - y0 <= s_.blockHeight) break;  // no wrap past 2^32
    }
    return allRead ? DirectOutcome::Complete : DirectOutcome::Partial;
  }

  TIFF* tif_;
  const SampleLayout& s_;
  const RowConversion& conversion_;
  DecodedPage& page_;
  const std::atomic<bool>* cancel_;
};

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Reads regions of a page through libtiff's RGBA interface and packs them into
// the compact page. The interface is told to stop at a strip or tile it cannot
// read; left to go on, it would draw whatever its buffer held before (the block
// above, repeated) in the failed block's place.
class RgbaRegions {
 public:
  RgbaRegions(TIFFRGBAImage& image, const SampleLayout& s, DecodedPage& page, bool grey)
      : image_(image), s_(s), page_(page), grey_(grey) {}

  // Rows y0 to y0 + rows, whole width: true when every block in them was read.
  // A band that fails is read again block by block, so only the blocks that
  // cannot be read stay white.
  bool ReadBand(std::uint32_t y0, std::uint32_t rows) {
    if (Read(0, y0, s_.width, rows)) return true;
    const std::uint32_t blockHeight = std::max<std::uint32_t>(s_.blockHeight, 1);
    const std::uint32_t blockWidth =
        s_.tiled ? std::max<std::uint32_t>(s_.blockWidth, 1) : s_.width;
    for (std::uint32_t y = y0; y < y0 + rows;) {
      const std::uint32_t height = std::min(blockHeight - y % blockHeight, y0 + rows - y);
      for (std::uint32_t x = 0; x < s_.width;) {
        const std::uint32_t width = std::min(blockWidth, s_.width - x);
        Read(x, y, width, height);
        x += width;
      }
      y += height;
    }
    return false;
  }

  bool opaque() const { return opaque_; }

 private:
  bool Read(std::uint32_t x0, std::uint32_t y0, std::uint32_t width, std::uint32_t rows) {
    raster_.assign(static_cast<std::size_t>(width) * rows, 0u);  // transparent: white if unread
    image_.row_offset = static_cast<int>(y0);
    image_.col_offset = static_cast<int>(x0);
    LossWatch losses(image_.tif);
    // A decoder that reported broken data may still have returned success.
    const bool read = TIFFRGBAImageGet(&image_, raster_.data(), width, rows) != 0 && !losses.Lost();
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint32_t* in = raster_.data() + static_cast<std::size_t>(r) * width;
      std::uint8_t* out = page_.row(y0 + r);
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        const std::uint32_t a = TIFFGetA(p);
        if (grey_) {
          // Over white: a premultiplied grey of coverage a.
          out[x0 + x] =
              static_cast<std::uint8_t>(std::min<std::uint32_t>(255, TIFFGetR(p) + 255 - a));
        } else {
          opaque_ = opaque_ && a == 255;
          StoreWord(out + (std::size_t{x0} + x) * 4,
                    PackArgb(a, TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
        }
      }
    }
    return read;
  }

  TIFFRGBAImage& image_;
  const SampleLayout& s_;
  DecodedPage& page_;
  const bool grey_;
  bool opaque_ = true;
  std::vector<std::uint32_t> raster_;
};

// Everything else: libtiff's RGBA interface, a band of rows at a time, read in
// stored row order (the requested orientation is the file's own, so libtiff
// flips nothing) and packed into the compact form.
PageDecodeResult DecodeThroughRgba(TIFF* tif, const SampleLayout& s, std::uint64_t budget,
                                   const std::atomic<bool>* cancel) {
  PageDecodeResult result;
  char message[1024] = {};
  TIFFRGBAImage image{};
  // A layout the interface refuses, or has no way to draw (16-bit palette or
  // CMYK, say), is valid but not one TavikView can show.
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 1, message)) {
    result.status = Status::UnknownFormat;
    result.reason = LayoutText(s);
    return result;
  }
  std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
  image.req_orientation = s.orientation;

  const bool grey = IsGrey(s) && s.samplesPerPixel == 1 && s.extraCount == 0;
  const PixelFormat format = grey ? PixelFormat::Gray8 : PixelFormat::Argb32;
  const auto pageBytes = PageBytes(format, s.width, s.height);
  if (!pageBytes || *pageBytes > budget) return TooLarge(pageBytes.value_or(UINT64_MAX), budget);

  // Whole blocks per band, so no strip or tile is decoded twice.
  const std::uint64_t rasterRow = std::uint64_t{s.width} * 4;
  const std::uint64_t block = std::max<std::uint32_t>(s.blockHeight, 1);
  const std::uint64_t blocksPerBand =
      std::max<std::uint64_t>(1, kFallbackBandBytes / (rasterRow * block));
  const std::uint64_t bandRows = std::min<std::uint64_t>(block * blocksPerBand, s.height);
  if (rasterRow * bandRows > budget) return TooLarge(rasterRow * bandRows, budget);

  DecodedPage page = WhitePage(format, s.width, s.height);
  RgbaRegions regions(image, s, page, grey);
  bool allRead = true;
  for (std::uint32_t y0 = 0; y0 < s.height;) {
    if (Raised(cancel)) {
      result.cancelled = true;
      return result;
    }
    const auto rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(bandRows, s.height - y0));
    if (!regions.ReadBand(y0, rows)) allRead = false;
    y0 += rows;
  }
  if (!grey && regions.opaque()) page.format = PixelFormat::Rgb32;
  result.page = std::move(page);
  if (!allRead) result.status = Status::Damaged;
  return result;
}

// The page reduced by the largest power of two that keeps it at least `side`
// pixels on each axis (each pixel the mean of its block, as the pyramid's
// levels are), so a page only ever drawn small is kept small.
DecodedPage ReducedFor(DecodedPage page, std::uint32_t side) {
  unsigned shift = 0;
  while (shift < 16 && (page.width >> (shift + 1)) >= side &&
         (page.height >> (shift + 1)) >= side) {
    ++shift;
  }
  if (shift == 0) return page;
  return BuildReducedLevel(page, page.width, page.height, 0, shift);
}

}  // namespace

PageDecodeResult DecodeTiffPage(TIFF* tif, std::uint64_t budgetBytes,
                                const std::atomic<bool>* cancel, std::uint32_t largestDraw) {
  PageDecodeResult result;
  try {
    const SampleLayout s = ReadSampleLayout(tif);
    if (s.width == 0 || s.height == 0) {
      result.status = Status::Damaged;
      return result;
    }
    // Compressed in a way this libtiff was built without: valid, but unreadable here.
    if (!TIFFIsCODECConfigured(s.compression)) {
      result.status = Status::UnknownFormat;
      result.reason = LayoutText(s) + " compressed with " + CompressionText(s.compression);
      return result;
    }
    // row_offset of the RGBA interface is an int.
    if (s.height > static_cast<std::uint32_t>(INT32_MAX)) return TooLarge(UINT64_MAX, budgetBytes);

    if (largestDraw > 0 && !s.tiled && JpegColourOf(s)) {
      const unsigned reduction = JpegReductionFor(s, largestDraw);
      if (reduction > 1) {
        if (auto reduced = DecodeReducedJpegStrips(tif, s, reduction, budgetBytes)) {
          result = std::move(*reduced);
          if (result.page) result.page = ReducedFor(std::move(*result.page), largestDraw);
          if (result.page) result.page = MakeUpright(std::move(*result.page), s.orientation);
          return result;
        }
      }
    }
    bool decoded = false;
    if (const auto conversion = RowConversion::For(tif, s)) {
      const PixelFormat format = conversion->format();
      const auto pageBytes = PageBytes(format, s.width, s.height);
      if (!pageBytes || *pageBytes > budgetBytes) {
        return TooLarge(pageBytes.value_or(UINT64_MAX), budgetBytes);
      }
      DecodedPage page = WhitePage(format, s.width, s.height);
      std::uint64_t blockBytes = 0;
      DirectReader reader(tif, s, *conversion, page, cancel);
      switch (reader.Run(budgetBytes, &blockBytes)) {
        case DirectOutcome::Cancelled:
          result.cancelled = true;
          return result;
        case DirectOutcome::BlockTooLarge:
          return TooLarge(blockBytes, budgetBytes);
        case DirectOutcome::NotDirect:
          break;
        case DirectOutcome::Partial:
          result.status = Status::Damaged;
          [[fallthrough]];
        case DirectOutcome::Complete:
          result.page = std::move(page);
          decoded = true;
          break;
      }
    }
    if (!decoded) result = DecodeThroughRgba(tif, s, budgetBytes, cancel);
    if (result.cancelled) return PageDecodeResult{.cancelled = true};
    if (result.page && largestDraw > 0)
      result.page = ReducedFor(std::move(*result.page), largestDraw);
    if (result.page) result.page = MakeUpright(std::move(*result.page), s.orientation);
  } catch (const std::bad_alloc&) {
    result = PageDecodeResult{};
    result.status = Status::OutOfMemory;
    result.reason = "not enough memory to decode it";
  }
  return result;
}

}  // namespace tavik
