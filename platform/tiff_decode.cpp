#include "platform/tiff_decode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/orientation.h"
#include "platform/page_budget.h"

namespace tavik {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Rows decoded at a time through the RGBA interface: enough to amortise its
// per-call set-up, small enough that the 32-bit band stays cheap.
constexpr std::uint64_t kFallbackBandBytes = 8 * kMiB;

// The tags that decide how a page is decoded.
struct SampleLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitsPerSample = 1;
  std::uint16_t samplesPerPixel = 1;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t extraCount = 0;
  std::uint16_t firstExtra = EXTRASAMPLE_UNSPECIFIED;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  bool tiled = false;
  std::uint32_t blockWidth = 0;   // tile width, or the page width for strips
  std::uint32_t blockHeight = 0;  // tile length, or rows per strip (at most the height)
};

SampleLayout ReadSampleLayout(TIFF* tif) {
  SampleLayout s;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.samplesPerPixel);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = 0xFFFF;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.sampleFormat);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &s.compression);
  std::uint16_t* extras = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &s.extraCount, &extras) && s.extraCount > 0 &&
      extras != nullptr) {
    s.firstExtra = extras[0];
  } else {
    s.extraCount = 0;
  }
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &s.orientation);
  s.tiled = TIFFIsTiled(tif) != 0;
  if (s.tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &s.blockWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &s.blockHeight);
  } else {
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    s.blockWidth = s.width;
    s.blockHeight =
        std::clamp<std::uint32_t>(rowsPerStrip, 1, std::max<std::uint32_t>(s.height, 1));
  }
  return s;
}

// JpegYCbCr: JPEG-compressed YCbCr that libjpeg turns into RGB samples while
// decoding (the RGBA interface reads it the same way). Gray16: 16-bit grey, of
// which the RGBA interface keeps the high byte.
enum class DirectKind {
  None,
  Bilevel,
  Gray8,
  Gray16,
  Rgb8,
  JpegYCbCr,
  Rgba8Associated,
  Rgba8Unassociated,
  Palette8
};

bool IsGrey(const SampleLayout& s) {
  return s.photometric == PHOTOMETRIC_MINISWHITE || s.photometric == PHOTOMETRIC_MINISBLACK;
}

// The layouts read strip by strip (or tile by tile) without the RGBA interface.
DirectKind ChooseDirect(const SampleLayout& s) {
  if (s.sampleFormat != SAMPLEFORMAT_UINT) return DirectKind::None;
  if (s.blockWidth == 0 || s.blockHeight == 0) return DirectKind::None;
  const bool oneSample = s.samplesPerPixel == 1 && s.extraCount == 0;
  if (oneSample && IsGrey(s) && s.bitsPerSample == 1) {
    // Tiles are copied whole bytes at a time, so their left edges must fall on one.
    if (s.tiled && s.blockWidth % 8 != 0) return DirectKind::None;
    return DirectKind::Bilevel;
  }
  // 16-bit grey in strips only: in tiles, libtiff's RGBA interface takes the
  // samples of a partial right-hand tile from other places, and pages keep the
  // pixels that interface gives.
  if (oneSample && IsGrey(s) && s.bitsPerSample == 16 && !s.tiled) return DirectKind::Gray16;
  if (s.bitsPerSample != 8) return DirectKind::None;
  if (oneSample && IsGrey(s)) return DirectKind::Gray8;
  if (s.photometric == PHOTOMETRIC_YCBCR && s.compression == COMPRESSION_JPEG &&
      s.planar == PLANARCONFIG_CONTIG && s.samplesPerPixel == 3 && s.extraCount == 0) {
    return DirectKind::JpegYCbCr;
  }
  if (oneSample && s.photometric == PHOTOMETRIC_PALETTE) return DirectKind::Palette8;
  if (s.photometric != PHOTOMETRIC_RGB || s.planar != PLANARCONFIG_CONTIG) return DirectKind::None;
  if (s.samplesPerPixel == 3 && s.extraCount == 0) return DirectKind::Rgb8;
  if (s.samplesPerPixel == 4 && s.extraCount == 1) {
    if (s.firstExtra == EXTRASAMPLE_ASSOCALPHA) return DirectKind::Rgba8Associated;
    if (s.firstExtra == EXTRASAMPLE_UNASSALPHA) return DirectKind::Rgba8Unassociated;
  }
  return DirectKind::None;
}

PixelFormat FormatFor(DirectKind kind) {
  switch (kind) {
    case DirectKind::Bilevel:
      return PixelFormat::Bilevel;
    case DirectKind::Gray8:
    case DirectKind::Gray16:
      return PixelFormat::Gray8;
    case DirectKind::Rgba8Associated:
    case DirectKind::Rgba8Unassociated:
      return PixelFormat::Argb32;
    default:
      return PixelFormat::Rgb32;
  }
}

std::uint32_t PackArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void StoreWord(std::uint8_t* at, std::uint32_t word) {
  std::memcpy(at, &word, 4);
}

// Premultiplies a colour sample by its unassociated alpha, rounding to nearest
// exactly as libtiff's RGBA interface does.
std::uint32_t Premultiply(std::uint32_t value, std::uint32_t alpha) {
  return (value * alpha + 127) / 255;
}

// libtiff's RGBA interface reads a colour map whose entries all fit in 8 bits
// as an 8-bit map (a common writer mistake); otherwise it keeps the top byte.
std::array<std::uint32_t, 256> PaletteWords(TIFF* tif, bool* ok) {
  std::array<std::uint32_t, 256> words{};
  std::uint16_t* red = nullptr;
  std::uint16_t* green = nullptr;
  std::uint16_t* blue = nullptr;
  *ok = TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue;
  if (!*ok) return words;
  bool sixteenBit = false;
  for (std::size_t i = 0; i < 256; ++i) {
    if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) sixteenBit = true;
  }
  const int shift = sixteenBit ? 8 : 0;
  for (std::size_t i = 0; i < 256; ++i) {
    words[i] = PackArgb(255, static_cast<std::uint32_t>(red[i] >> shift),
                        static_cast<std::uint32_t>(green[i] >> shift),
                        static_cast<std::uint32_t>(blue[i] >> shift));
  }
  return words;
}

// A page of `format` filled white (or transparent, which shows white).
DecodedPage BlankPage(PixelFormat format, std::uint32_t width, std::uint32_t height,
                      std::uint64_t stride) {
  DecodedPage page;
  page.format = format;
  page.width = width;
  page.height = height;
  page.stride = static_cast<std::size_t>(stride);
  const std::uint8_t fill = format == PixelFormat::Argb32 ? 0x00 : 0xFF;
  page.bytes.assign(page.stride * height, fill);
  return page;
}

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

enum class DirectOutcome { Complete, Partial, BlockTooLarge, NotDirect, Cancelled };

bool Raised(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Reads every strip or tile into the page. A block that fails keeps what the
// decoder produced before failing, over a buffer filled with white.
class DirectReader {
 public:
  DirectReader(TIFF* tif, const SampleLayout& layout, DirectKind kind, DecodedPage& page,
               const std::atomic<bool>* cancel)
      : tif_(tif), s_(layout), kind_(kind), page_(page), cancel_(cancel) {}

  DirectOutcome Run(std::uint64_t budget, std::uint64_t* blockBytesOut) {
    // libjpeg upsamples and converts to RGB; the block sizes below then count
    // RGB samples.
    if (kind_ == DirectKind::JpegYCbCr &&
        !TIFFSetField(tif_, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB)) {
      return DirectOutcome::NotDirect;
    }
    const std::uint64_t blockBytes = s_.tiled ? TIFFTileSize64(tif_) : TIFFStripSize64(tif_);
    const std::uint64_t rowBytes = s_.tiled ? TIFFTileRowSize64(tif_) : TIFFScanlineSize64(tif_);
    *blockBytesOut = blockBytes;
    // Rows laid out otherwise than plain samples are left to the RGBA interface.
    if (rowBytes != ExpectedRowBytes(s_.blockWidth) ||
        blockBytes < rowBytes * std::uint64_t{s_.blockHeight}) {
      return DirectOutcome::NotDirect;
    }
    if (blockBytes > budget) return DirectOutcome::BlockTooLarge;
    if (kind_ == DirectKind::Palette8) {
      bool ok = false;
      palette_ = PaletteWords(tif_, &ok);
      if (!ok) return DirectOutcome::NotDirect;
    }
    rowBytes_ = static_cast<std::size_t>(rowBytes);
    if (!s_.tiled && (kind_ == DirectKind::Bilevel || kind_ == DirectKind::Gray8) &&
        rowBytes_ == page_.stride) {
      return ReadStripsInPlace();
    }
    buffer_.resize(static_cast<std::size_t>(blockBytes));
    bool allRead = true;
    for (std::uint32_t y0 = 0; y0 < s_.height; y0 += s_.blockHeight) {
      const std::uint32_t rows = std::min(s_.blockHeight, s_.height - y0);
      if (s_.tiled) {
        for (std::uint32_t x0 = 0; x0 < s_.width; x0 += s_.blockWidth) {
          const std::uint32_t columns = std::min(s_.blockWidth, s_.width - x0);
          const bool read = ReadBlock(TIFFComputeTile(tif_, x0, y0, 0, 0), true);
          allRead = allRead && read;
          if (read || kind_ != DirectKind::Palette8) Copy(x0, y0, columns, rows);
          if (s_.width - x0 <= s_.blockWidth) break;  // no wrap past 2^32
        }
      } else {
        if (Raised(cancel_)) return DirectOutcome::Cancelled;
        const bool read = ReadBlock(TIFFComputeStrip(tif_, y0, 0), false);
        allRead = allRead && read;
        if (read || kind_ != DirectKind::Palette8) Copy(0, y0, s_.width, rows);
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
    bool allRead = true;
    for (std::uint32_t y0 = 0; y0 < s_.height; y0 += s_.blockHeight) {
      if (Raised(cancel_)) return DirectOutcome::Cancelled;
      const std::uint32_t rows = std::min(s_.blockHeight, s_.height - y0);
      std::uint8_t* rowsStart = page_.row(y0);
      const std::size_t bytes = page_.stride * rows;
      std::memset(rowsStart, WhiteByte(), bytes);
      const tmsize_t got = TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y0, 0), rowsStart,
                                                static_cast<tmsize_t>(bytes));
      allRead = allRead && got >= 0;
      // The page keeps 1 (or 255) for white; min-is-white files store 0.
      if (minIsWhite) {
        for (std::size_t i = 0; i < bytes; ++i)
          rowsStart[i] = static_cast<std::uint8_t>(~rowsStart[i]);
      }
      if (s_.height - y0 <= s_.blockHeight) break;  // no wrap past 2^32
    }
    return allRead ? DirectOutcome::Complete : DirectOutcome::Partial;
  }

  std::uint64_t ExpectedRowBytes(std::uint32_t pixels) const {
    return (std::uint64_t{pixels} * s_.samplesPerPixel * s_.bitsPerSample + 7) / 8;
  }

  // White in the file's own terms, so what a failing decoder leaves unwritten shows white.
  std::uint8_t WhiteByte() const { return s_.photometric == PHOTOMETRIC_MINISWHITE ? 0x00 : 0xFF; }

  bool ReadBlock(std::uint32_t index, bool tile) {
    std::fill(buffer_.begin(), buffer_.end(), WhiteByte());
    const auto size = static_cast<tmsize_t>(buffer_.size());
    const tmsize_t got = tile ? TIFFReadEncodedTile(tif_, index, buffer_.data(), size)
                              : TIFFReadEncodedStrip(tif_, index, buffer_.data(), size);
    return got >= 0;
  }

  void Copy(std::uint32_t x0, std::uint32_t y0, std::uint32_t columns, std::uint32_t rows) {
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint8_t* in = buffer_.data() + static_cast<std::size_t>(r) * rowBytes_;
      std::uint8_t* out = page_.row(y0 + r);
      switch (kind_) {
        case DirectKind::Bilevel: {
          // Bilevel pages keep 1 = white; min-is-white files store 1 = black.
          const std::uint8_t flip = s_.photometric == PHOTOMETRIC_MINISWHITE ? 0xFF : 0x00;
          const std::size_t bytes = (static_cast<std::size_t>(columns) + 7) / 8;
          std::uint8_t* dst = out + x0 / 8;
          for (std::size_t i = 0; i < bytes; ++i) dst[i] = static_cast<std::uint8_t>(in[i] ^ flip);
          break;
        }
        case DirectKind::Gray8: {
          std::uint8_t* dst = out + x0;
          if (s_.photometric == PHOTOMETRIC_MINISWHITE) {
            for (std::uint32_t i = 0; i < columns; ++i)
              dst[i] = static_cast<std::uint8_t>(255 - in[i]);
          } else {
            std::memcpy(dst, in, columns);
          }
          break;
        }
        case DirectKind::Gray16: {
          // Samples are in the machine's byte order once libtiff has read them.
          const std::uint8_t flip = s_.photometric == PHOTOMETRIC_MINISWHITE ? 0xFF : 0x00;
          std::uint8_t* dst = out + x0;
          for (std::uint32_t i = 0; i < columns; ++i) {
            std::uint16_t sample;
            std::memcpy(&sample, in + static_cast<std::size_t>(i) * 2, 2);
            dst[i] = static_cast<std::uint8_t>((sample >> 8) ^ flip);
          }
          break;
        }
        case DirectKind::Rgb8:
        case DirectKind::JpegYCbCr:
          for (std::uint32_t i = 0; i < columns; ++i) {
            const std::uint8_t* p = in + static_cast<std::size_t>(i) * 3;
            StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4,
                      PackArgb(255, p[0], p[1], p[2]));
          }
          break;
        case DirectKind::Rgba8Associated:
          for (std::uint32_t i = 0; i < columns; ++i) {
            const std::uint8_t* p = in + static_cast<std::size_t>(i) * 4;
            StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4,
                      PackArgb(p[3], p[0], p[1], p[2]));
          }
          break;
        case DirectKind::Rgba8Unassociated:
          for (std::uint32_t i = 0; i < columns; ++i) {
            const std::uint8_t* p = in + static_cast<std::size_t>(i) * 4;
            const std::uint32_t a = p[3];
            StoreWord(
                out + (static_cast<std::size_t>(x0) + i) * 4,
                PackArgb(a, Premultiply(p[0], a), Premultiply(p[1], a), Premultiply(p[2], a)));
          }
          break;
        case DirectKind::Palette8:
          for (std::uint32_t i = 0; i < columns; ++i) {
            StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4, palette_[in[i]]);
          }
          break;
        case DirectKind::None:
          break;
      }
    }
  }

  TIFF* tif_;
  const SampleLayout& s_;
  DirectKind kind_;
  DecodedPage& page_;
  const std::atomic<bool>* cancel_;
  std::vector<std::uint8_t> buffer_;
  std::size_t rowBytes_ = 0;
  std::array<std::uint32_t, 256> palette_{};
};

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Everything else: libtiff's RGBA interface, a band of rows at a time, read in
// stored row order (the requested orientation is the file's own, so libtiff
// flips nothing) and packed into the compact form.
PageDecodeResult DecodeThroughRgba(TIFF* tif, const SampleLayout& s, std::uint64_t budget,
                                   const std::atomic<bool>* cancel) {
  PageDecodeResult result;
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif, message)) {
    result.status = Status::UnknownFormat;
    result.reason = message;
    return result;
  }
  TIFFRGBAImage image{};
  if (!TIFFRGBAImageBegin(&image, tif, 0, message)) {
    result.status = Status::Damaged;
    result.reason = message;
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

  DecodedPage page = BlankPage(format, s.width, s.height, *PageStrideBytes(format, s.width));
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(s.width * bandRows));
  bool allRead = true;
  bool opaque = true;
  for (std::uint32_t y0 = 0; y0 < s.height;) {
    if (Raised(cancel)) {
      result.cancelled = true;
      return result;
    }
    const auto rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(bandRows, s.height - y0));
    std::fill(raster.begin(), raster.end(), 0u);  // transparent: shows white if not decoded
    image.row_offset = static_cast<int>(y0);
    image.col_offset = 0;
    if (!TIFFRGBAImageGet(&image, raster.data(), s.width, rows)) allRead = false;
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint32_t* in = raster.data() + static_cast<std::size_t>(r) * s.width;
      std::uint8_t* out = page.row(y0 + r);
      for (std::uint32_t x = 0; x < s.width; ++x) {
        const std::uint32_t p = in[x];
        const std::uint32_t a = TIFFGetA(p);
        if (grey) {
          // Over white: a premultiplied grey of coverage a.
          out[x] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, TIFFGetR(p) + 255 - a));
        } else {
          opaque = opaque && a == 255;
          StoreWord(out + static_cast<std::size_t>(x) * 4,
                    PackArgb(a, TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
        }
      }
    }
    y0 += rows;
  }
  if (!grey && opaque) page.format = PixelFormat::Rgb32;
  result.page = std::move(page);
  if (!allRead) result.status = Status::Damaged;
  return result;
}

}  // namespace

PageDecodeResult DecodeTiffPage(TIFF* tif, std::uint64_t budgetBytes,
                                const std::atomic<bool>* cancel) {
  PageDecodeResult result;
  try {
    const SampleLayout s = ReadSampleLayout(tif);
    if (s.width == 0 || s.height == 0) {
      result.status = Status::Damaged;
      result.reason = "the page has no pixels";
      return result;
    }
    // row_offset of the RGBA interface is an int.
    if (s.height > static_cast<std::uint32_t>(INT32_MAX)) return TooLarge(UINT64_MAX, budgetBytes);

    bool decoded = false;
    if (const DirectKind kind = ChooseDirect(s); kind != DirectKind::None) {
      const PixelFormat format = FormatFor(kind);
      const auto pageBytes = PageBytes(format, s.width, s.height);
      if (!pageBytes || *pageBytes > budgetBytes) {
        return TooLarge(pageBytes.value_or(UINT64_MAX), budgetBytes);
      }
      DecodedPage page = BlankPage(format, s.width, s.height, *PageStrideBytes(format, s.width));
      std::uint64_t blockBytes = 0;
      DirectReader reader(tif, s, kind, page, cancel);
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
    if (result.page) result.page = MakeUpright(std::move(*result.page), s.orientation);
  } catch (const std::bad_alloc&) {
    result = PageDecodeResult{};
    result.status = Status::OutOfMemory;
    result.reason = "not enough memory to decode it";
  }
  return result;
}

}  // namespace tavik
