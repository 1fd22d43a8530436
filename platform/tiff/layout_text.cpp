/*
 * Puts a TIFF page's pixel layout and compression scheme into words by looking their values up in
 * constant tables. LayoutText builds the text in order: the bit depth, the sample kind, the colour
 * space chosen from the photometric value and the samples left once the extras are set aside, then
 * the extra samples, a samples-per-pixel note when that count does not suit the colour space, and
 * separate planes. Values that the tables do not hold are named by their number.
 */
#include "platform/tiff/layout_text.h"

#include <array>
#include <string_view>

namespace tavik {
namespace {

// A colour space: its name and the samples per pixel it takes before extras.
struct ColourSpace {
  std::uint16_t photometric;
  std::string_view name;
  // Samples per pixel the space takes without extras; LayoutText compares the page's count with
  // it.
  std::uint16_t samples;
};

// Searched in order by FindColourSpace; both grey photometric values share one name.
constexpr std::array kColourSpaces{
    ColourSpace{PHOTOMETRIC_MINISWHITE, "grey", 1},
    ColourSpace{PHOTOMETRIC_MINISBLACK, "grey", 1},
    ColourSpace{PHOTOMETRIC_RGB, "RGB", 3},
    ColourSpace{PHOTOMETRIC_PALETTE, "palette", 1},
    ColourSpace{PHOTOMETRIC_MASK, "transparency mask", 1},
    ColourSpace{PHOTOMETRIC_SEPARATED, "CMYK", 4},
    ColourSpace{PHOTOMETRIC_YCBCR, "YCbCr", 3},
    ColourSpace{PHOTOMETRIC_CIELAB, "CIE L*a*b*", 3},
    ColourSpace{PHOTOMETRIC_ICCLAB, "ICC L*a*b*", 3},
    ColourSpace{PHOTOMETRIC_ITULAB, "ITU L*a*b*", 3},
    ColourSpace{PHOTOMETRIC_CFA, "colour filter array", 1},
    ColourSpace{PHOTOMETRIC_LOGL, "LogL", 1},
    ColourSpace{PHOTOMETRIC_LOGLUV, "LogLuv", 3},
    ColourSpace{34892, "linear raw", 3},  // LinearRaw (DNG)
};

// How a sample's bits are read. Complex samples are not colours of any kind,
// so a layout of them is named by its samples alone.
struct SampleKind {
  std::uint16_t format;
  std::string_view words;  // before the colour space's name
  // When set, LayoutText names no colour space at all.
  bool complex;
};

// Plain unsigned samples add no words, so they read as "8-bit RGB".
constexpr std::array kSampleKinds{
    SampleKind{SAMPLEFORMAT_UINT, "", false},
    SampleKind{SAMPLEFORMAT_INT, "signed ", false},
    SampleKind{SAMPLEFORMAT_IEEEFP, "floating-point ", false},
    SampleKind{SAMPLEFORMAT_VOID, "untyped ", false},
    SampleKind{SAMPLEFORMAT_COMPLEXINT, "complex ", true},
    SampleKind{SAMPLEFORMAT_COMPLEXIEEEFP, "complex floating-point ", true},
};

struct Compression {
  std::uint16_t scheme;
  std::string_view name;
};

// Several schemes share a name, so the old and new codes of one method give the same text.
constexpr std::array kCompressions{
    Compression{COMPRESSION_NONE, "no compression"},
    Compression{COMPRESSION_CCITTRLE, "CCITT modified Huffman"},
    Compression{COMPRESSION_CCITTRLEW, "CCITT modified Huffman"},
    Compression{COMPRESSION_CCITTFAX3, "CCITT Group 3"},
    Compression{COMPRESSION_CCITTFAX4, "CCITT Group 4"},
    Compression{COMPRESSION_LZW, "LZW"},
    Compression{COMPRESSION_OJPEG, "old-style JPEG"},
    Compression{COMPRESSION_JPEG, "JPEG"},
    Compression{COMPRESSION_ADOBE_DEFLATE, "Deflate"},
    Compression{COMPRESSION_DEFLATE, "Deflate"},
    Compression{COMPRESSION_PACKBITS, "PackBits"},
    Compression{COMPRESSION_NEXT, "NeXT"},
    Compression{COMPRESSION_THUNDERSCAN, "ThunderScan"},
    Compression{COMPRESSION_PIXARLOG, "PixarLog"},
    Compression{COMPRESSION_SGILOG, "SGI LogLuv"},
    Compression{COMPRESSION_SGILOG24, "SGI LogLuv"},
    Compression{COMPRESSION_JBIG, "JBIG"},
    Compression{COMPRESSION_LERC, "LERC"},
    Compression{COMPRESSION_LZMA, "LZMA"},
    Compression{COMPRESSION_ZSTD, "Zstandard"},
    Compression{COMPRESSION_WEBP, "WebP"},
    Compression{COMPRESSION_JXL, "JPEG XL"},
    Compression{34712, "JPEG 2000"},
};

// Linear search; null when the value is not listed.
const ColourSpace* FindColourSpace(std::uint16_t photometric) {
  for (const ColourSpace& space : kColourSpaces) {
    if (space.photometric == photometric) return &space;
  }
  return nullptr;
}

// Plural(1, "ink") gives "1 ink", Plural(3, "ink") gives "3 inks"; zero takes the plural.
std::string Plural(std::uint32_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

std::string LayoutText(const SampleLayout& layout) {
  // Example: 16-bit unsigned CMYK with one associated alpha, 5 samples, contiguous: "16-bit " + ""
  // + "CMYK" + " with alpha", with four colour samples matching CMYK, so no count is added.
  std::string text = std::to_string(layout.bitsPerSample) + "-bit ";
  const SampleKind* kind = nullptr;
  for (const SampleKind& k : kSampleKinds) {
    if (k.format == layout.sampleFormat) kind = &k;
  }
  // An unknown format is named by number, and because kind stays null no colour space is named
  // below.
  if (kind == nullptr) {
    text += "samples of format " + std::to_string(layout.sampleFormat);
  } else if (kind->complex) {
    text += std::string(kind->words) + "samples";
  } else {
    text += kind->words;
  }

  // The colour space, from the samples left once the extras are set aside.
  const std::uint32_t extras = layout.extraCount;
  // Held at 0 when the extras are not fewer than the samples, so the subtraction cannot wrap.
  const std::uint32_t colourSamples =
      layout.samplesPerPixel > extras ? layout.samplesPerPixel - extras : 0;
  const ColourSpace* space = FindColourSpace(layout.photometric);
  bool countsMatch = true;
  if (kind != nullptr && !kind->complex) {
    if (space == nullptr) {
      // A photometric of 0xFFFF gets its own wording; any other unlisted value is named by number.
      text += layout.photometric == 0xFFFF ? "samples of an unnamed colour space"
                                           : "colour space " + std::to_string(layout.photometric);
    } else if (space->photometric == PHOTOMETRIC_SEPARATED && colourSamples != 4) {
      text += "colour in " + Plural(colourSamples, "ink");
    } else {
      text += space->name;
      // A mismatch adds the total at the end: 8-bit RGB with 4 samples and no extras gives "8-bit
      // RGB (4 samples per pixel)".
      countsMatch = colourSamples == space->samples;
    }
  }

  if (extras > 0) {
    // Only the first extra sample's kind is looked at; it alone decides whether alpha is named.
    const bool alpha =
        layout.firstExtra == EXTRASAMPLE_ASSOCALPHA || layout.firstExtra == EXTRASAMPLE_UNASSALPHA;
    if (!alpha) {
      text += " with " + Plural(extras, "extra sample");
    } else if (extras == 1) {
      text += " with alpha";
    } else {
      text += " with alpha and " + Plural(extras - 1, "more extra sample");
    }
  }
  if (!countsMatch) text += " (" + Plural(layout.samplesPerPixel, "sample") + " per pixel)";
  // A one-sample page is stored the same way in either arrangement, so it gets no plane text.
  if (layout.planar == PLANARCONFIG_SEPARATE && layout.samplesPerPixel > 1) {
    text += " in separate planes";
  }
  return text;
}

std::string CompressionText(std::uint16_t compression) {
  for (const Compression& c : kCompressions) {
    if (c.scheme == compression) return std::string(c.name);
  }
  return "compression scheme " + std::to_string(compression);
}

}  // namespace tavik
