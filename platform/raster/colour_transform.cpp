#include "platform/raster/colour_transform.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tavik {
namespace {

struct ProfileClose {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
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
  const cmsUInt32Number intent = cmsGetHeaderRenderingIntent(profile);
  if (intent > INTENT_ABSOLUTE_COLORIMETRIC ||
      !cmsIsIntentSupported(profile, intent, LCMS_USED_AS_INPUT)) {
    return INTENT_PERCEPTUAL;
  }
  return intent;
}

// The output: the display's RGB profile when it is one Little CMS reads, else sRGB.
Profile OutputProfile(std::span<const std::uint8_t> output) {
  if (!output.empty()) {
    Profile display(
        cmsOpenProfileFromMem(output.data(), static_cast<cmsUInt32Number>(output.size())));
    if (display && cmsGetColorSpace(display.get()) == cmsSigRgbData &&
        cmsIsIntentSupported(display.get(), INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT)) {
      return display;
    }
  }
  return Profile(cmsCreate_sRGBProfile());
}

using Matrix = std::array<std::array<double, 3>, 3>;

// A matrix-and-curves profile's colorants, as the columns of its matrix to XYZ.
bool ColorantMatrix(cmsHPROFILE profile, Matrix* m) {
  const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                   cmsSigBlueColorantTag};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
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
  return static_cast<const cmsToneCurve*>(cmsReadTag(profile, tags[channel]));
}

struct CurveFree {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

void FreeTransform(void* transform) {
  if (transform != nullptr) cmsDeleteTransform(transform);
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
  // Levels of the output tables, evenly spaced in the square root of linear
  // light: fine enough near black for outputs of a pure gamma curve.
  static constexpr std::size_t kSteps = 16384;
  static constexpr std::size_t kWideSteps = 4096;  // 16-bit samples, interpolated between
  std::array<std::array<float, 256>, 3> linear{};
  std::array<std::array<float, kWideSteps + 1>, 3> wideLinear{};
  std::array<std::array<float, 3>, 3> matrix{};
  std::array<std::array<std::uint8_t, kSteps>, 3> encode{};

  static std::unique_ptr<Shaper> Make(cmsHPROFILE in, cmsHPROFILE out, cmsUInt32Number intent) {
    if (intent == INTENT_ABSOLUTE_COLORIMETRIC || !cmsIsMatrixShaper(in) || !cmsIsMatrixShaper(out))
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
      std::unique_ptr<cmsToneCurve, CurveFree> reverse(cmsReverseToneCurve(outCurve));
      if (!reverse) return nullptr;
      for (std::size_t i = 0; i < 256; ++i) {
        shaper->linear[c][i] = cmsEvalToneCurveFloat(curve, static_cast<float>(i) / 255.0f);
      }
      for (std::size_t i = 0; i <= kWideSteps; ++i) {
        shaper->wideLinear[c][i] =
            cmsEvalToneCurveFloat(curve, static_cast<float>(i) / static_cast<float>(kWideSteps));
      }
      for (std::size_t i = 0; i < kSteps; ++i) {
        const float root = static_cast<float>(i) / (kSteps - 1);
        const float level = root * root;
        shaper->encode[c][i] = Clamp8(255.0 * cmsEvalToneCurveFloat(reverse.get(), level));
      }
    }
    return shaper;
  }

  // The output tables' level nearest to linear light `v`, clipped to [0, 1].
  static std::size_t Step(float v) {
    return static_cast<std::size_t>(std::sqrt(std::clamp(v, 0.0f, 1.0f)) * (kSteps - 1) + 0.5f);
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

  // One opaque pixel, blue, green, red in memory order.
  void Convert(std::uint8_t* bgr) const {
    Encode(linear[0][bgr[2]], linear[1][bgr[1]], linear[2][bgr[0]], bgr);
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
    std::uint8_t result[3];
    for (std::size_t c = 0; c < 3; ++c) {
      result[c] = encode[c][Step(matrix[c][0] * r + matrix[c][1] * g + matrix[c][2] * b)];
    }
    bgr[0] = result[2];
    bgr[1] = result[1];
    bgr[2] = result[0];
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
                                                       std::span<const std::uint8_t> output,
                                                       std::string* why) {
  Profile in(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  if (!in) {
    *why = "its colour profile cannot be read";
    return nullptr;
  }
  if (cmsGetColorSpace(in.get()) != SpaceOf(samples)) {
    *why = "its colour profile is for other colours than the page's";
    return nullptr;
  }
  const Profile out = OutputProfile(output);
  const cmsUInt32Number intent = IntentOf(in.get());
  std::unique_ptr<ColourTransform> t(new ColourTransform);
  t->samples_ = samples;
  bool made = false;
  switch (samples) {
    case ColourSamples::Grey: {
      void* grey = cmsCreateTransform(in.get(), TYPE_GRAY_8, out.get(), TYPE_RGB_8, intent, kFlags);
      if (grey == nullptr) break;
      std::array<std::uint8_t, 256> levels;
      std::array<std::uint8_t, 256 * 3> rgb;
      for (std::size_t i = 0; i < 256; ++i) levels[i] = static_cast<std::uint8_t>(i);
      cmsDoTransform(grey, levels.data(), rgb.data(), 256);
      cmsDeleteTransform(grey);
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
      t->identity_ = t->shaper_ && t->shaper_->Identity();
      t->opaque_ =
          cmsCreateTransform(in.get(), TYPE_BGRA_8, out.get(), TYPE_BGRA_8, intent, kFlags);
      t->premultiplied_ =
          cmsCreateTransform(in.get(), TYPE_BGRA_8_PREMUL, out.get(), TYPE_BGRA_8_PREMUL, intent,
                             kFlags | cmsFLAGS_COPY_ALPHA);
      // Deep samples without the table Little CMS would interpolate in: near
      // the edge of the output's gamut its nodes are far from the exact colour.
      if (!t->shaper_) {
        t->wide_ = cmsCreateTransform(in.get(), TYPE_RGB_16, out.get(), TYPE_BGRA_8, intent,
                                      kFlags | cmsFLAGS_NOOPTIMIZE);
      }
      made = t->opaque_ != nullptr && t->premultiplied_ != nullptr &&
             (t->shaper_ || t->wide_ != nullptr);
      break;
    case ColourSamples::Cmyk:
      t->inks_ = cmsCreateTransform(in.get(), TYPE_CMYK_8, out.get(), TYPE_BGRA_8, intent,
                                    kFlags | cmsFLAGS_HIGHRESPRECALC);
      t->wide_ = cmsCreateTransform(in.get(), TYPE_CMYK_16, out.get(), TYPE_BGRA_8, intent,
                                    kFlags | cmsFLAGS_HIGHRESPRECALC);
      made = t->inks_ != nullptr && t->wide_ != nullptr;
      break;
  }
  if (!made) {
    *why = "its colour profile cannot be used";
    return nullptr;
  }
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
      for (std::size_t i = 0; i < count; ++i) shaper_->Convert(pixels + i * 4);
    } else {
      cmsDoTransform(opaque_, pixels, pixels, static_cast<cmsUInt32Number>(count));
    }
    return;
  }
  if (format == PixelFormat::Argb32) {
    cmsDoTransform(premultiplied_, pixels, pixels, static_cast<cmsUInt32Number>(count));
  }
}

void ColourTransform::ConvertPage(DecodedPage& page) const {
  for (std::uint32_t y = 0; y < page.height; ++y)
    ConvertPixels(page.format, page.row(y), page.width);
}

void ColourTransform::ConvertInks(const std::uint8_t* inks, std::uint8_t* out,
                                  std::size_t count) const {
  if (inks_ == nullptr) return;
  cmsDoTransform(inks_, inks, out, static_cast<cmsUInt32Number>(count));
  for (std::size_t i = 0; i < count; ++i) out[i * 4 + 3] = 255;
}

void ColourTransform::ConvertWide(const std::uint16_t* samples, std::uint8_t* out,
                                  std::size_t count) const {
  if (samples_ == ColourSamples::Rgb && shaper_) {
    for (std::size_t i = 0; i < count; ++i) shaper_->ConvertWide(samples + i * 3, out + i * 4);
  } else if (wide_ != nullptr) {
    cmsDoTransform(wide_, samples, out, static_cast<cmsUInt32Number>(count));
  } else {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i * 4 + 3] = 255;
}

}  // namespace tavik
