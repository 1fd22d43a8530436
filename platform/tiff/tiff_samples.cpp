/*
 * Reads the tags of libtiff's current directory into a SampleLayout and picks, from that layout,
 * whether rows can be converted directly and into which page format. ReadSampleLayout comes first,
 * then ChooseDirect, whose kind selects FormatFor's format and ConvertRow's conversion.
 * PaletteWords supplies ConvertRow's palette for Palette8 pages, and ColourMapWords reproduces how
 * libtiff's RGBA interface reads colour maps, so direct rows match that interface's pixels.
 */
#include "platform/tiff/tiff_samples.h"

#include <algorithm>
#include <cstring>

#include "platform/tiff/pixel_words.h"

namespace tavik {

SampleLayout ReadSampleLayout(TIFF* tif) {
  SampleLayout s;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.samplesPerPixel);
  // With no photometric tag, 0xFFFF is kept; it matches none of the layouts ChooseDirect tests, so
  // such a page gets None.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = 0xFFFF;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.sampleFormat);
  std::uint16_t* extras = nullptr;
  // extraCount is forced to 0 unless a first extra sample was really read, so the oneSample tests
  // in ChooseDirect can rely on it.
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &s.extraCount, &extras) && s.extraCount > 0 &&
      extras != nullptr) {
    s.firstExtra = extras[0];
  } else {
    s.extraCount = 0;
  }
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &s.orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &s.compression);
  s.tiled = TIFFIsTiled(tif) != 0;
  if (s.tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &s.blockWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &s.blockHeight);
  } else {
    std::uint32_t rowsPerStrip = 0;
    // ROWSPERSTRIP defaults to 2^32-1 in libtiff; clamping gives, for a 100-row page, 100, and
    // turns 0 into 1. The max with 1 keeps the clamp's range valid when the height is 0.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    s.blockWidth = s.width;
    s.blockHeight =
        std::clamp<std::uint32_t>(rowsPerStrip, 1, std::max<std::uint32_t>(s.height, 1));
  }
  return s;
}

bool IsGrey(const SampleLayout& s) {
  return s.photometric == PHOTOMETRIC_MINISWHITE || s.photometric == PHOTOMETRIC_MINISBLACK;
}

DirectKind ChooseDirect(const SampleLayout& s) {
  // Signed, float and other sample formats, and a layout with no block size, always take the RGBA
  // interface.
  if (s.sampleFormat != SAMPLEFORMAT_UINT) return DirectKind::None;
  if (s.blockWidth == 0 || s.blockHeight == 0) return DirectKind::None;
  const bool oneSample = s.samplesPerPixel == 1 && s.extraCount == 0;
  if (oneSample && IsGrey(s) && s.bitsPerSample == 1) {
    // Tiles are copied whole bytes at a time, so their left edges must fall on one.
    if (s.tiled && s.blockWidth % 8 != 0) return DirectKind::None;
    return DirectKind::Bilevel;
  }
  // 16-bit grey in strips, and in tiles when none is cut by the page's right
  // edge: libtiff's RGBA interface takes the samples of a partial right-hand
  // tile from other places, and pages keep the pixels that interface gives.
  if (oneSample && IsGrey(s) && s.bitsPerSample == 16 &&
      (!s.tiled || s.width % s.blockWidth == 0)) {
    return DirectKind::Gray16;
  }
  // From here on every kind is 8 bits per sample.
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

// Gray16 is narrowed to one byte, so it shares Gray8's format; every colour kind without alpha,
// and None, falls to Rgb32.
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

// Rounds up to whole bytes: 10 pixels of 1 sample at 1 bit give 2 bytes; 5 pixels of 3 samples at
// 8 bits give 15.
std::uint64_t PlainRowBytes(const SampleLayout& s, std::uint32_t pixels) {
  return (std::uint64_t{pixels} * s.samplesPerPixel * s.bitsPerSample + 7) / 8;
}

std::uint8_t StoredWhiteByte(const SampleLayout& s) {
  return s.photometric == PHOTOMETRIC_MINISWHITE ? 0x00 : 0xFF;
}

// libtiff's RGBA interface reads a colour map whose entries all fit in 8 bits
// as an 8-bit map (a common writer mistake); otherwise it keeps the top byte.
std::vector<std::uint32_t> ColourMapWords(TIFF* tif, std::uint16_t bits) {
  std::vector<std::uint32_t> words;
  std::uint16_t* red = nullptr;
  std::uint16_t* green = nullptr;
  std::uint16_t* blue = nullptr;
  if (bits < 1 || bits > 16 || !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) ||
      red == nullptr || green == nullptr || blue == nullptr) {
    return words;
  }
  // A map with any entry of 256 or more is taken as 16-bit and each entry keeps its top byte, so
  // 0xFFFF becomes 0xFF. Otherwise entries are used as they are, so 200 stays 200.
  const std::size_t size = std::size_t{1} << bits;
  bool sixteenBit = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) sixteenBit = true;
  }
  const int shift = sixteenBit ? 8 : 0;
  words.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    words[i] = PackArgb(255, static_cast<std::uint32_t>(red[i] >> shift),
                        static_cast<std::uint32_t>(green[i] >> shift),
                        static_cast<std::uint32_t>(blue[i] >> shift));
  }
  return words;
}

std::array<std::uint32_t, 256> PaletteWords(TIFF* tif, bool* ok) {
  std::array<std::uint32_t, 256> words{};
  const std::vector<std::uint32_t> map = ColourMapWords(tif, 8);
  *ok = map.size() == words.size();
  if (*ok) std::copy(map.begin(), map.end(), words.begin());
  return words;
}

void ConvertRow(DirectKind kind, const SampleLayout& s,
                const std::array<std::uint32_t, 256>& palette, const std::uint8_t* in,
                std::uint8_t* out, std::uint32_t x0, std::uint32_t columns) {
  switch (kind) {
    case DirectKind::Bilevel: {
      // Bilevel pages keep 1 = white; min-is-white files store 1 = black.
      const std::uint8_t flip = s.photometric == PHOTOMETRIC_MINISWHITE ? 0xFF : 0x00;
      // Whole bytes are copied, starting at byte x0/8, which is why x0 must be a multiple of 8.
      // For 10 columns, 2 bytes are written, and the last 6 bits of the second byte come from the
      // input as they are.
      const std::size_t bytes = (static_cast<std::size_t>(columns) + 7) / 8;
      std::uint8_t* dst = out + x0 / 8;
      for (std::size_t i = 0; i < bytes; ++i) dst[i] = static_cast<std::uint8_t>(in[i] ^ flip);
      break;
    }
    case DirectKind::Gray8: {
      std::uint8_t* dst = out + x0;
      if (s.photometric == PHOTOMETRIC_MINISWHITE) {
        for (std::uint32_t i = 0; i < columns; ++i) dst[i] = static_cast<std::uint8_t>(255 - in[i]);
      } else {
        std::memcpy(dst, in, columns);
      }
      break;
    }
    // Only the high byte is kept, as the RGBA interface does: 0x1234 becomes 0x12. XOR with 0xFF
    // equals 255 minus the value, which inverts min-is-white.
    case DirectKind::Gray16: {
      // Samples are in the machine's byte order once libtiff has read them.
      const std::uint8_t flip = s.photometric == PHOTOMETRIC_MINISWHITE ? 0xFF : 0x00;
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
        StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4, PackArgb(255, p[0], p[1], p[2]));
      }
      break;
    // Associated alpha is already premultiplied in the file, so the samples are packed unchanged;
    // the unassociated case below multiplies each colour by alpha.
    case DirectKind::Rgba8Associated:
      for (std::uint32_t i = 0; i < columns; ++i) {
        const std::uint8_t* p = in + static_cast<std::size_t>(i) * 4;
        StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4, PackArgb(p[3], p[0], p[1], p[2]));
      }
      break;
    case DirectKind::Rgba8Unassociated:
      for (std::uint32_t i = 0; i < columns; ++i) {
        const std::uint8_t* p = in + static_cast<std::size_t>(i) * 4;
        const std::uint32_t a = p[3];
        StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4,
                  PackArgb(a, Premultiply(p[0], a), Premultiply(p[1], a), Premultiply(p[2], a)));
      }
      break;
    case DirectKind::Palette8:
      // An 8-bit index is 0 to 255, so every index falls inside the 256-word palette.
      for (std::uint32_t i = 0; i < columns; ++i) {
        StoreWord(out + (static_cast<std::size_t>(x0) + i) * 4, palette[in[i]]);
      }
      break;
    // None writes nothing; the caller uses the RGBA interface for such pages.
    case DirectKind::None:
      break;
  }
}

}  // namespace tavik
