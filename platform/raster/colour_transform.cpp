#include "platform/raster/colour_transform.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/raster/lcms_library.h"

namespace tavik {
namespace {

struct ProfileClose {
  void operator()(void* profile) const { Lcms()->cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileClose>;

// Shared by all threads: without Little CMS's one-pixel cache a transform
// holds no state that a conversion changes.
constexpr cmsUInt32Number kFlags = cmsFLAGS_NOCACHE;

cmsColorSpaceSignature SpaceOf(ColourSamples samples) {
  switch (samples) {
    case ColourSamples::Grey:
      return cmsSigGrayData;
    case ColourSamples::Cmyk:
      return cmsSigCmykData;
    default:
      return cmsSigRgbData;
  }
}

// The intent the profile's header asks for; perceptual where it asks for
// nothing this profile holds.
cmsUInt32Number IntentOf(cmsHPROFILE profile) {
  const cmsUInt32Number intent = Lcms()->cmsGetHeaderRenderingIntent(profile);
  if (intent > INTENT_ABSOLUTE_COLORIMETRIC ||
      !Lcms()->cmsIsIntentSupported(profile, intent, LCMS_USED_AS_INPUT)) {
    return INTENT_PERCEPTUAL;
  }
  return intent;
}

// The output: the display's RGB profile when it is one Little CMS reads, else sRGB.
Profile OutputProfile(std::span<const std::uint8_t> output) {
  if (!output.empty()) {
    Profile display(
        Lcms()->cmsOpenProfileFromMem(output.data(), static_cast<cmsUInt32Number>(output.size())));
    if (display && Lcms()->cmsGetColorSpace(display.get()) == cmsSigRgbData &&
        Lcms()->cmsIsIntentSupported(display.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT)) {
      return display;
    }
  }
  return Profile(Lcms()->cmsCreate_sRGBProfile());
}

using Matrix = std::array<std::array<double, 3>, 3>;

// A matrix-and-curves profile's colorants, as the columns of its matrix to XYZ.
bool ColorantMatrix(cmsHPROFILE profile, Matrix* m) {
  const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                   cmsSigBlueColorantTag};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(Lcms()->cmsReadTag(profile, tags[c]));
    if (xyz == nullptr) return false;
    (*m)[0][c] = xyz->X;
    (*m)[1][c] = xyz->Y;
    (*m)[2][c] = xyz->Z;
  }
  return true;
}

bool Inverse(const Matrix& m, Matrix* inverse) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::fabs(det) < 1e-12) return false;
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      (*inverse)[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
  return true;
}

const cmsToneCurve* Curve(cmsHPROFILE profile, std::size_t channel) {
  const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  return static_cast<const cmsToneCurve*>(Lcms()->cmsReadTag(profile, tags[channel]));
}

struct CurveFree {
  void operator()(cmsToneCurve* curve) const { Lcms()->cmsFreeToneCurve(curve); }
};

void FreeTransform(void* transform) {
  if (transform != nullptr) Lcms()->cmsDeleteTransform(transform);
}

std::uint8_t Clamp8(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// 8-bit RGB between two matrix-and-curves profiles (Adobe RGB, ProPhoto, sRGB
// and most displays), as Little CMS computes it, a table lookup per channel on
// each side of one 3x3 matrix: several times faster than a general transform
// on every pixel of a photo.
struct ColourTransform::Shaper {
  // The output tables are indexed by the bits of a float's exponent and top
  // mantissa bits: 512 levels an octave of linear light from 2^-20 (black in
  // any output) to 1, as fine near black as near white.
  static constexpr std::uint32_t kLowBits = 107u << 23;  // 2^-20
  static constexpr std::uint32_t kShift = 14;            // keeps 9 mantissa bits
  static constexpr std::size_t kSteps = (((127u << 23) - kLowBits) >> kShift) + 1;
  static constexpr std::size_t kWideSteps = 4096;  // 16-bit samples, interpolated between
  float matrix[3][3];
  // Each channel's tables; channels sharing a curve (most profiles) share
  // them, which keeps them in the fastest cache.
  const float* linear[3];
  const float* wideLinear[3];
  const std::uint8_t* encode[3];
  float linearTables[3][256];
  float wideLinearTables[3][kWideSteps + 1];
  std::uint8_t encodeTables[3][kSteps];

  static std::unique_ptr<Shaper> Make(cmsHPROFILE in, cmsHPROFILE out, cmsUInt32Number intent) {
    if (intent == INTENT_ABSOLUTE_COLORIMETRIC || !Lcms()->cmsIsMatrixShaper(in) ||
        !Lcms()->cmsIsMatrixShaper(out))
      return nullptr;
    Matrix toXyz, fromXyzOut, toXyzOut;
    if (!ColorantMatrix(in, &toXyz) || !ColorantMatrix(out, &toXyzOut) ||
        !Inverse(toXyzOut, &fromXyzOut)) {
      return nullptr;
    }
    auto shaper = std::make_unique<Shaper>();
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (std::size_t k = 0; k < 3; ++k) sum += fromXyzOut[r][k] * toXyz[k][c];
        shaper->matrix[r][c] = static_cast<float>(sum);
      }
    }
    for (std::size_t c = 0; c < 3; ++c) {
      const cmsToneCurve* curve = Curve(in, c);
      const cmsToneCurve* outCurve = Curve(out, c);
      if (curve == nullptr || outCurve == nullptr) return nullptr;
      if (c > 0 && curve == Curve(in, c - 1)) {
        shaper->linear[c] = shaper->linear[c - 1];
        shaper->wideLinear[c] = shaper->wideLinear[c - 1];
      } else {
        shaper->linear[c] = shaper->linearTables[c];
        shaper->wideLinear[c] = shaper->wideLinearTables[c];
        for (std::size_t i = 0; i < 256; ++i) {
          shaper->linearTables[c][i] =
              Lcms()->cmsEvalToneCurveFloat(curve, static_cast<float>(i) / 255.0f);
        }
        for (std::size_t i = 0; i <= kWideSteps; ++i) {
          shaper->wideLinearTables[c][i] = Lcms()->cmsEvalToneCurveFloat(
              curve, static_cast<float>(i) / static_cast<float>(kWideSteps));
        }
      }
      if (c > 0 && outCurve == Curve(out, c - 1)) {
        shaper->encode[c] = shaper->encode[c - 1];
        continue;
      }
      shaper->encode[c] = shaper->encodeTables[c];
      std::unique_ptr<cmsToneCurve, CurveFree> reverse(Lcms()->cmsReverseToneCurve(outCurve));
      if (!reverse) return nullptr;
      for (std::size_t i = 0; i < kSteps; ++i) {
        // The middle of the step's range.
        const auto bits =
            static_cast<std::uint32_t>(kLowBits + (i << kShift) + (1u << (kShift - 1)));
        float level;
        std::memcpy(&level, &bits, sizeof level);
        level = std::min(level, 1.0f);
        shaper->encodeTables[c][i] =
            Clamp8(255.0 * Lcms()->cmsEvalToneCurveFloat(reverse.get(), level));
      }
    }
    return shaper;
  }

  // The output tables' step of linear light `v`, clipped to [0, 1]: on the
  // float's bits as a signed integer (negative below 0, larger past 1), so
  // without a branch.
  static std::size_t Step(float v) {
    return static_cast<std::size_t>(StepBits(std::bit_cast<std::int32_t>(v)));
  }

  // Whether every 8-bit colour comes back as it was.
  bool Identity() const {
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        if (std::fabs(matrix[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-4f) return false;
      }
    }
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t i = 0; i < 256; ++i) {
        if (encode[c][Step(linear[c][i])] != i) return false;
      }
    }
    return true;
  }

  // `count` pixels into opaque 0xFFRRGGBB words at `out`: 0xAARRGGBB words
  // at `in` (`in` may be `out`; alpha is kept) when `kBytes` is 4, 8-bit red,
  // green, blue samples when it is 3. In chunks whose middle step, the matrix
  // and the output steps, works on whole arrays of a fixed length, which
  // compilers turn into vector code.
  template <std::size_t kBytes>
  void ConvertOpaque(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
    constexpr std::size_t kChunk = 64;
    float light[3][kChunk] = {};
    std::int32_t steps[3][kChunk];
    for (std::size_t done = 0; done < count; done += kChunk) {
      const std::size_t n = std::min(kChunk, count - done);
      const std::uint8_t* from = in + done * kBytes;
      std::uint8_t* p = out + done * 4;
      for (std::size_t i = 0; i < n; ++i) {
        if constexpr (kBytes == 4) {
          // Whole words: one load and one store a pixel.
          std::uint32_t word;
          std::memcpy(&word, from + i * 4, 4);
          light[0][i] = linear[0][(word >> 16) & 0xFF];
          light[1][i] = linear[1][(word >> 8) & 0xFF];
          light[2][i] = linear[2][word & 0xFF];
        } else {
          light[0][i] = linear[0][from[i * 3]];
          light[1][i] = linear[1][from[i * 3 + 1]];
          light[2][i] = linear[2][from[i * 3 + 2]];
        }
      }
      for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < kChunk; ++i) {
          const float v =
              matrix[c][0] * light[0][i] + matrix[c][1] * light[1][i] + matrix[c][2] * light[2][i];
          steps[c][i] = StepBits(std::bit_cast<std::int32_t>(v));
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t word = 0xFF000000u;
        if constexpr (kBytes == 4) std::memcpy(&word, p + i * 4, 4);
        word = (word & 0xFF000000u) | std::uint32_t{encode[0][steps[0][i]]} << 16 |
               std::uint32_t{encode[1][steps[1][i]]} << 8 | encode[2][steps[2][i]];
        std::memcpy(p + i * 4, &word, 4);
      }
    }
  }

  // As Step, from the float's bits.
  static std::int32_t StepBits(std::int32_t bits) {
    constexpr auto kLow = static_cast<std::int32_t>(kLowBits);
    constexpr std::int32_t kOne = 127 << 23;
    return (std::min(std::max(bits, kLow), kOne) - kLow) >> kShift;
  }

  // One opaque pixel, blue, green, red in memory order.
  void Convert(std::uint8_t* bgr) const {
    Encode(linear[0][bgr[2]], linear[1][bgr[1]], linear[2][bgr[0]], bgr);
  }

  // One pixel of premultiplied blue, green, red and alpha.
  void ConvertPremultiplied(std::uint8_t* bgra) const {
    const std::uint32_t a = bgra[3];
    if (a == 255) {
      Convert(bgra);
      return;
    }
    if (a == 0) return;
    std::uint8_t straight[3];
    for (std::size_t c = 0; c < 3; ++c) {
      straight[c] =
          static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (bgra[c] * 255 + a / 2) / a));
    }
    Convert(straight);
    for (std::size_t c = 0; c < 3; ++c) {
      bgra[c] = static_cast<std::uint8_t>((straight[c] * a + 127) / 255);
    }
  }

  // One pixel of 16-bit red, green, blue samples into blue, green, red bytes.
  void ConvertWide(const std::uint16_t* rgb, std::uint8_t* bgr) const {
    float light[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t step = rgb[c] >> 4;  // 65536 / kWideSteps levels a step
      const float part = static_cast<float>(rgb[c] & 15) / 16.0f;
      light[c] = wideLinear[c][step] + (wideLinear[c][step + 1] - wideLinear[c][step]) * part;
    }
    Encode(light[0], light[1], light[2], bgr);
  }

  void Encode(float r, float g, float b, std::uint8_t* bgr) const {
    const std::uint8_t red =
        encode[0][Step(matrix[0][0] * r + matrix[0][1] * g + matrix[0][2] * b)];
    const std::uint8_t green =
        encode[1][Step(matrix[1][0] * r + matrix[1][1] * g + matrix[1][2] * b)];
    const std::uint8_t blue =
        encode[2][Step(matrix[2][0] * r + matrix[2][1] * g + matrix[2][2] * b)];
    bgr[0] = blue;
    bgr[1] = green;
    bgr[2] = red;
  }
};

ColourTransform::~ColourTransform() {
  FreeTransform(opaque_);
  FreeTransform(premultiplied_);
  FreeTransform(inks_);
  FreeTransform(wide_);
}

std::unique_ptr<ColourTransform> ColourTransform::Make(std::span<const std::uint8_t> profile,
                                                       ColourSamples samples,
                                                       std::span<const std::uint8_t> output) {
  // Every other call to the library is on what this made from it.
  if (Lcms() == nullptr) return nullptr;
  Profile in(
      Lcms()->cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  if (!in || Lcms()->cmsGetColorSpace(in.get()) != SpaceOf(samples)) return nullptr;
  const Profile out = OutputProfile(output);
  const cmsUInt32Number intent = IntentOf(in.get());
  std::unique_ptr<ColourTransform> t(new ColourTransform);
  t->samples_ = samples;
  bool made = false;
  switch (samples) {
    case ColourSamples::Grey: {
      void* grey =
          Lcms()->cmsCreateTransform(in.get(), TYPE_GRAY_8, out.get(), TYPE_RGB_8, intent, kFlags);
      if (grey == nullptr) break;
      std::array<std::uint8_t, 256> levels;
      std::array<std::uint8_t, 256 * 3> rgb;
      for (std::size_t i = 0; i < 256; ++i) levels[i] = static_cast<std::uint8_t>(i);
      Lcms()->cmsDoTransform(grey, levels.data(), rgb.data(), 256);
      Lcms()->cmsDeleteTransform(grey);
      // Grey stays grey: the level of the neutral the output shows.
      t->grey_.resize(256);
      for (std::size_t i = 0; i < 256; ++i) {
        t->grey_[i] =
            static_cast<std::uint8_t>((rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2] + 1) / 3);
      }
      made = true;
      break;
    }
    case ColourSamples::Rgb:
      t->shaper_ = Shaper::Make(in.get(), out.get(), intent);
      if (t->shaper_) {
        t->identity_ = t->shaper_->Identity();
        made = true;
        break;
      }
      t->opaque_ =
          Lcms()->cmsCreateTransform(in.get(), TYPE_BGRA_8, out.get(), TYPE_BGRA_8, intent, kFlags);
      t->premultiplied_ =
          Lcms()->cmsCreateTransform(in.get(), TYPE_BGRA_8_PREMUL, out.get(), TYPE_BGRA_8_PREMUL,
                                     intent, kFlags | cmsFLAGS_COPY_ALPHA);
      // Deep samples without the table Little CMS would interpolate in: near
      // the edge of the output's gamut its nodes are far from the exact colour.
      t->wide_ = Lcms()->cmsCreateTransform(in.get(), TYPE_RGB_16, out.get(), TYPE_BGRA_8, intent,
                                            kFlags | cmsFLAGS_NOOPTIMIZE);
      made = t->opaque_ != nullptr && t->premultiplied_ != nullptr && t->wide_ != nullptr;
      break;
    case ColourSamples::Cmyk:
      t->inks_ = Lcms()->cmsCreateTransform(in.get(), TYPE_CMYK_8, out.get(), TYPE_BGRA_8, intent,
                                            kFlags | cmsFLAGS_HIGHRESPRECALC);
      t->wide_ = Lcms()->cmsCreateTransform(in.get(), TYPE_CMYK_16, out.get(), TYPE_BGRA_8, intent,
                                            kFlags | cmsFLAGS_HIGHRESPRECALC);
      made = t->inks_ != nullptr && t->wide_ != nullptr;
      break;
  }
  if (!made) return nullptr;
  return t;
}

void ColourTransform::ConvertPixels(PixelFormat format, std::uint8_t* pixels,
                                    std::size_t count) const {
  if (format == PixelFormat::Bilevel) return;
  if (samples_ == ColourSamples::Rgb) {
    ConvertRgb(format, pixels, count);
    return;
  }
  if (grey_.empty()) return;
  if (format == PixelFormat::Gray8) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = grey_[pixels[i]];
    return;
  }
  // Grey with alpha, premultiplied in 32-bit words.
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    const std::uint32_t a = p[3];
    if (a == 0) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      const std::uint32_t straight = std::min<std::uint32_t>(255, (p[c] * 255 + a / 2) / a);
      p[c] = static_cast<std::uint8_t>((grey_[straight] * a + 127) / 255);
    }
  }
}

void ColourTransform::ConvertRgb(PixelFormat format, std::uint8_t* pixels,
                                 std::size_t count) const {
  if (format == PixelFormat::Rgb32) {
    if (shaper_) {
      shaper_->ConvertOpaque<4>(pixels, pixels, count);
    } else {
      Lcms()->cmsDoTransform(opaque_, pixels, pixels, static_cast<cmsUInt32Number>(count));
    }
    return;
  }
  if (format != PixelFormat::Argb32) return;
  if (shaper_) {
    for (std::size_t i = 0; i < count; ++i) shaper_->ConvertPremultiplied(pixels + i * 4);
  } else {
    Lcms()->cmsDoTransform(premultiplied_, pixels, pixels, static_cast<cmsUInt32Number>(count));
  }
}

void ColourTransform::ConvertPage(DecodedPage& page) const {
  for (std::uint32_t y = 0; y < page.height; ++y)
    ConvertPixels(page.format, page.row(y), page.width);
}

void ColourTransform::ConvertInks(const std::uint8_t* inks, std::uint8_t* out,
                                  std::size_t count) const {
  if (inks_ == nullptr) return;
  Lcms()->cmsDoTransform(inks_, inks, out, static_cast<cmsUInt32Number>(count));
  for (std::size_t i = 0; i < count; ++i) out[i * 4 + 3] = 255;
}

void ColourTransform::ConvertWide(const std::uint16_t* samples, std::uint8_t* out,
                                  std::size_t count) const {
  if (samples_ == ColourSamples::Rgb && shaper_) {
    for (std::size_t i = 0; i < count; ++i) shaper_->ConvertWide(samples + i * 3, out + i * 4);
  } else if (wide_ != nullptr) {
    Lcms()->cmsDoTransform(wide_, samples, out, static_cast<cmsUInt32Number>(count));
  } else {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i * 4 + 3] = 255;
}

bool ColourTransform::ConvertRgbSamples(const std::uint8_t* rgb, std::uint8_t* out,
                                        std::size_t count) const {
  if (!shaper_) return false;
  shaper_->ConvertOpaque<3>(rgb, out, count);
  return true;
}

}  // namespace tavik
