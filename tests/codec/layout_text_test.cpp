// The words a message uses for a page's sample layout and compression.
#include "platform/tiff/layout_text.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

// Builds a SampleLayout whose defaults are unsigned integer samples, no extra samples and
// contiguous planes, so each case below spells out only the fields it varies.
SampleLayout Layout(std::uint16_t bits, std::uint16_t samples, std::uint16_t photometric,
                    std::uint16_t format = SAMPLEFORMAT_UINT, std::uint16_t extras = 0,
                    std::uint16_t firstExtra = EXTRASAMPLE_UNSPECIFIED,
                    std::uint16_t planar = PLANARCONFIG_CONTIG) {
  SampleLayout s;
  s.bitsPerSample = bits;
  s.samplesPerPixel = samples;
  s.photometric = photometric;
  s.sampleFormat = format;
  s.extraCount = extras;
  s.firstExtra = firstExtra;
  s.planar = planar;
  return s;
}

// Each expected text starts with the bit depth, then any sample-format word (signed, untyped,
// floating-point, complex), then the colour space, then extras or planes. For example, 5 samples
// with 2 extras whose first is associated alpha reads "with alpha and 1 more extra sample".
TEST(LayoutText, NamesDepthKindColourSpaceAndExtras) {
  // Each case pairs a layout with the exact text LayoutText must return for it.
  const struct {
    SampleLayout layout;
    const char* text;
  } cases[] = {
      {Layout(16, 4, PHOTOMETRIC_SEPARATED), "16-bit CMYK"},
      {Layout(16, 1, PHOTOMETRIC_PALETTE), "16-bit palette"},
      {Layout(2, 1, PHOTOMETRIC_PALETTE), "2-bit palette"},
      {Layout(12, 1, PHOTOMETRIC_MINISBLACK), "12-bit grey"},
      {Layout(12, 1, PHOTOMETRIC_MINISWHITE), "12-bit grey"},
      {Layout(32, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_COMPLEXINT), "32-bit complex samples"},
      {Layout(64, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_COMPLEXIEEEFP),
       "64-bit complex floating-point samples"},
      {Layout(32, 3, PHOTOMETRIC_RGB, SAMPLEFORMAT_IEEEFP), "32-bit floating-point RGB"},
      {Layout(16, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT), "16-bit signed grey"},
      {Layout(8, 1, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_VOID), "8-bit untyped grey"},
      {Layout(16, 4, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, 1, EXTRASAMPLE_UNASSALPHA),
       "16-bit RGB with alpha"},
      {Layout(8, 5, PHOTOMETRIC_RGB, SAMPLEFORMAT_UINT, 2, EXTRASAMPLE_ASSOCALPHA),
       "8-bit RGB with alpha and 1 more extra sample"},
      {Layout(8, 2, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_UINT, 1, EXTRASAMPLE_UNSPECIFIED),
       "8-bit grey with 1 extra sample"},
      {Layout(8, 6, PHOTOMETRIC_SEPARATED), "8-bit colour in 6 inks"},
      {Layout(8, 2, PHOTOMETRIC_RGB), "8-bit RGB (2 samples per pixel)"},
      {Layout(8, 3, PHOTOMETRIC_YCBCR, SAMPLEFORMAT_UINT, 0, 0, PLANARCONFIG_SEPARATE),
       "8-bit YCbCr in separate planes"},
      {Layout(8, 3, PHOTOMETRIC_CIELAB), "8-bit CIE L*a*b*"},
      {Layout(16, 1, PHOTOMETRIC_LOGL), "16-bit LogL"},
      {Layout(8, 1, 0xFFFF), "8-bit samples of an unnamed colour space"},
      {Layout(8, 1, 4711), "8-bit colour space 4711"},
      {Layout(8, 1, PHOTOMETRIC_MINISBLACK, 9), "8-bit samples of format 9"},
  };
  // EXPECT_EQ keeps going after a mismatch, so one run reports every failing case rather than
  // stopping at the first.
  for (const auto& c : cases) EXPECT_EQ(LayoutText(c.layout), c.text);
}

// Known codes map to names, including 34712 to "JPEG 2000", while any other value falls back to
// "compression scheme" followed by its number.
TEST(LayoutText, NamesCompressionsByNameOrNumber) {
  EXPECT_EQ(CompressionText(COMPRESSION_LZW), "LZW");
  EXPECT_EQ(CompressionText(COMPRESSION_CCITTFAX4), "CCITT Group 4");
  EXPECT_EQ(CompressionText(34712), "JPEG 2000");
  EXPECT_EQ(CompressionText(34999), "compression scheme 34999");
}

}  // namespace
}  // namespace tavik
