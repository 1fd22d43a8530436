/*
 * Generates all synthetic page content from seeded Noise, so each run is identical. Text comes
 * from one fixed alphabet of glyphs built from a few strokes. A Pen turns glyph units into pixel
 * rectangles at a page's resolution, WriteLine fills a line with words, and TextPage lays out
 * heading, paragraphs and a bottom line. PhotoField precomputes one wave per column and row, and
 * its row functions add gradients and per-pixel noise in call order.
 */
#include "bench/corpus/synthetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavik::bench {
namespace {

// Glyphs are drawn on a grid of 6 x 10 units: rows 0-2 ascender, 3-8 x-height,
// 8-10 descender. A unit is 1/120 inch, so a 300-dpi line of text is about 100
// glyphs wide, like 10-point type.
constexpr float kUnitsPerInch = 120.0f;
constexpr int kGlyphAdvance = 7;  // units
constexpr int kWordGap = 4;       // extra units between words
constexpr int kLinePitch = 15;    // units
constexpr int kAlphabetSize = 28;

struct Stroke {
  std::uint8_t c0, r0, c1, r1;  // unit rectangle [c0, c1) x [r0, r1)
};

constexpr std::array<Stroke, 9> kStrokes{{
    {0, 0, 1, 9},   // tall left stem
    {0, 3, 1, 9},   // short left stem
    {5, 3, 6, 9},   // short right stem
    {0, 3, 6, 4},   // x-height bar
    {0, 5, 6, 6},   // middle bar
    {0, 8, 6, 9},   // baseline bar
    {5, 3, 6, 11},  // descender
    {2, 1, 4, 2},   // dot
    {2, 3, 4, 9},   // middle stem
}};

using Glyph = std::uint16_t;  // bit i set: stroke i drawn

// Each glyph draws two or three stroke picks from a fixed seed; picks may coincide, leaving a
// glyph with a single stroke.
std::array<Glyph, kAlphabetSize> MakeAlphabet() {
  Noise noise(7);  // one typeface for every page
  std::array<Glyph, kAlphabetSize> glyphs{};
  for (auto& g : glyphs) {
    const int strokes = 2 + static_cast<int>(noise.Below(2));
    for (int i = 0; i < strokes; ++i)
      g = static_cast<Glyph>(g | (1u << noise.Below(kStrokes.size())));
  }
  return glyphs;
}

class Pen {
 public:
  // Pixels per unit on each axis: 5 at 300 dpi and scale 2; a 204 x 98 dpi fax page gets 1.7 by
  // about 0.82, so its glyphs come out squat.
  Pen(InkPage& page, float xDpi, float yDpi, float scale)
      : page_(page), ux_(xDpi / kUnitsPerInch * scale), uy_(yDpi / kUnitsPerInch * scale) {}

  float unitX() const { return ux_; }
  float unitY() const { return uy_; }

  void Draw(Glyph glyph, float left, float top) {
    for (std::size_t i = 0; i < kStrokes.size(); ++i) {
      if ((glyph & (1u << i)) == 0) continue;
      const Stroke& s = kStrokes[i];
      Fill(left + s.c0 * ux_, top + s.r0 * uy_, left + s.c1 * ux_, top + s.r1 * uy_);
    }
  }

  // Fills [x0, x1) x [y0, y1) in pixels, at least one pixel each way.
  void Fill(float x0, float y0, float x1, float y1) {
    // Corners are rounded, and the far edge is pushed to at least one pixel past the near one. All
    // four are then clamped to the page, so strokes crossing an edge are cut and strokes wholly
    // outside draw nothing.
    auto px0 = static_cast<std::int64_t>(std::lround(x0));
    auto py0 = static_cast<std::int64_t>(std::lround(y0));
    auto px1 = std::max(static_cast<std::int64_t>(std::lround(x1)), px0 + 1);
    auto py1 = std::max(static_cast<std::int64_t>(std::lround(y1)), py0 + 1);
    px0 = std::clamp<std::int64_t>(px0, 0, page_.width);
    px1 = std::clamp<std::int64_t>(px1, 0, page_.width);
    py0 = std::clamp<std::int64_t>(py0, 0, page_.height);
    py1 = std::clamp<std::int64_t>(py1, 0, page_.height);
    for (auto y = py0; y < py1; ++y) {
      std::uint8_t* row = page_.ink.data() + static_cast<std::size_t>(y) * page_.width;
      std::fill(row + px0, row + px1, std::uint8_t{1});
    }
  }

 private:
  InkPage& page_;
  float ux_;
  float uy_;
};

// One line of words from `left` to at most `right`; `fill` of the width is used.
void WriteLine(Pen& pen, const std::array<Glyph, kAlphabetSize>& glyphs, Noise& noise, float left,
               float right, float top, float fill) {
  const float end = left + (right - left) * fill;
  float x = left;
  while (true) {
    // A word of 1 to 9 letters is drawn only if it fits whole before end, and the first that does
    // not ends the line; a narrow span can stay empty.
    const auto letters = 1 + noise.Below(9);
    const float width = static_cast<float>(letters * kGlyphAdvance) * pen.unitX();
    if (x + width > end) break;
    for (std::uint32_t i = 0; i < letters; ++i) {
      pen.Draw(glyphs[noise.Below(kAlphabetSize)], x, top);
      x += kGlyphAdvance * pen.unitX();
    }
    x += kWordGap * pen.unitX();
  }
}

}  // namespace

InkPage TextPage(std::uint32_t width, std::uint32_t height, float xDpi, float yDpi,
                 std::uint64_t seed) {
  static const std::array<Glyph, kAlphabetSize> glyphs = MakeAlphabet();
  InkPage page{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  Noise noise(seed);
  // On a 2480 x 3508 page at 300 dpi, text runs from x 300 to 2180 and down to y 3208.
  const float left = xDpi;  // one-inch margins
  const float right = static_cast<float>(width) - xDpi;
  const float bottom = static_cast<float>(height) - yDpi;
  float top = yDpi;

  Pen heading(page, xDpi, yDpi, 2.0f);
  WriteLine(heading, glyphs, noise, left, right, top, 0.6f);
  // The heading pen is twice the size, so at 300 dpi its line advances 15 x 5 x 1.5 = 112.5
  // pixels.
  top += kLinePitch * heading.unitY() * 1.5f;

  Pen body(page, xDpi, yDpi, 1.0f);
  const float pitch = kLinePitch * body.unitY();
  while (top + pitch < bottom) {
    // Paragraphs have 3 to 9 lines, and only the last is shortened to 20-79% of the width. The
    // inner test stops mid-paragraph at the bottom margin.
    const auto lines = 3 + noise.Below(7);
    for (std::uint32_t i = 0; i < lines && top + pitch < bottom; ++i) {
      const bool last = i + 1 == lines;
      WriteLine(body, glyphs, noise, left, right, top,
                last ? 0.2f + static_cast<float>(noise.Below(60)) / 100.0f : 1.0f);
      top += pitch;
    }
    top += pitch;  // paragraph gap
  }
  // A page number, centred in the bottom margin.
  WriteLine(body, glyphs, noise, static_cast<float>(width) / 2 - 2 * xDpi / 10,
            static_cast<float>(width) / 2 + 2 * xDpi / 10, bottom + yDpi / 3, 1.0f);
  return page;
}

PhotoField::PhotoField(std::uint32_t width, std::uint32_t height, std::uint64_t seed)
    : width_(width), height_(height), colWave_(width), rowWave_(height) {
  const double twoPi = 2.0 * std::numbers::pi;
  // seed % 17 allows only 17 phases, so seeds 17 apart share their waves.
  const double phase = static_cast<double>(seed % 17) / 3.0;
  for (std::uint32_t x = 0; x < width; ++x) {
    // Broad waves make 3.7 cycles across the width (2.9 down the height), and fine ones repeat
    // every 173 columns (211 rows); 48 plus 16 keeps values within -64..64.
    const double broad = std::sin(twoPi * x / (width / 3.7) + phase);
    const double fine = std::sin(twoPi * x / 173.0);
    colWave_[x] = static_cast<std::int32_t>(48.0 * broad + 16.0 * fine);
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    const double broad = std::cos(twoPi * y / (height / 2.9) + phase);
    const double fine = std::sin(twoPi * y / 211.0);
    rowWave_[y] = static_cast<std::int32_t>(48.0 * broad + 16.0 * fine);
  }
}

namespace {

std::uint8_t Clamp8(std::int32_t v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

void PhotoField::RgbRow(std::uint32_t y, std::uint32_t x0, std::uint32_t count, std::uint8_t* out,
                        Noise& noise) const {
  const std::int32_t yr = y < height_ ? rowWave_[y] : 0;
  // max(..., 1) keeps a zero-sized field from dividing by zero, and lookups outside the field use
  // a wave of 0.
  const auto yg = static_cast<std::int32_t>(std::uint64_t{y} * 150 / std::max(height_, 1u));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t x = x0 + i;
    const std::int32_t xr = x < width_ ? colWave_[x] : 0;
    const auto xg = static_cast<std::int32_t>(std::uint64_t{x} * 150 / std::max(width_, 1u));
    const std::uint32_t n = noise.Next();
    const auto n0 = static_cast<std::int32_t>(n & 15) - 8;
    const auto n1 = static_cast<std::int32_t>((n >> 4) & 15) - 8;
    const auto n2 = static_cast<std::int32_t>((n >> 8) & 15) - 8;
    // At the centre of 4000 x 3000, with waves and noise at zero, xg = yg = 75, giving red 135,
    // green 125 and blue 190 - 50 = 140.
    out[3 * i] = Clamp8(60 + xg + yr / 2 + n0);
    out[3 * i + 1] = Clamp8(50 + yg + xr / 2 + n1);
    out[3 * i + 2] = Clamp8(190 - (xg + yg) / 3 + (xr + yr) / 3 + n2);
  }
}

void PhotoField::Gray16Row(std::uint32_t y, std::uint32_t x0, std::uint32_t count,
                           std::uint16_t* out, Noise& noise) const {
  const std::int32_t yr = y < height_ ? rowWave_[y] : 0;
  const auto yg = static_cast<std::int32_t>(std::uint64_t{y} * 20000 / std::max(height_, 1u));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t x = x0 + i;
    const std::int32_t xr = x < width_ ? colWave_[x] : 0;
    const auto xg = static_cast<std::int32_t>(std::uint64_t{x} * 20000 / std::max(width_, 1u));
    const auto n = static_cast<std::int32_t>(noise.Next() & 1023) - 512;
    // Gradients reach 19999 each and waves ±15360, so v spans about -3900 to 67900 before
    // clamping; the centre of 5000 x 5000 with zero waves and noise gives 32000.
    const std::int32_t v = 12000 + xg + yg + (xr + yr) * 120 + n;
    out[i] = static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
  }
}

}  // namespace tavik::bench
