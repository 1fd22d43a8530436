// PNG and JPEG files with an embedded ICC profile, read through Qt, shown at
// 100% in the colours Little CMS converts their pixels to.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "platform/raster/framebuffer.h"
#include "tests/colour/test_profiles.h"

namespace tavik {
namespace {

// The picture is small, so every pixel can be compared.
constexpr int kSide = 96;

// Ramps over every channel's range.
QImage Picture() {
  // An opaque picture: red ramps across, green ramps down and blue along the diagonal. Each ramp
  // reaches 255 at its far end, for example blue at x + y = 190.
  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      image.setPixel(
          x, y,
          qRgb(x * 255 / (kSide - 1), y * 255 / (kSide - 1), (x + y) * 255 / (2 * kSide - 2)));
    }
  }
  return image;
}

// The file's pixels as Qt reads them (before any conversion), and their
// conversion from `profile` to sRGB by Little CMS, without its tables.
std::vector<std::uint32_t> Converted(const std::string& path, const testing::Bytes& profile) {
  QImage stored(QString::fromStdString(path));
  // On a little-endian machine an RGB32 scanline's bytes run B, G, R, unused, which matches
  // TYPE_BGRA_8.
  stored = stored.convertToFormat(QImage::Format_RGB32);
  cmsHPROFILE in =
      cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
  cmsHPROFILE out = cmsCreate_sRGBProfile();
  // The transform is not optimised or cached, so the reference is Little CMS's direct evaluation
  // of both profiles.
  cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_BGRA_8, out, TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                               cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  std::vector<std::uint32_t> pixels(std::size_t{kSide} * kSide);
  for (int y = 0; y < kSide; ++y) {
    cmsDoTransform(transform, stored.constScanLine(y), pixels.data() + std::size_t(y) * kSide,
                   kSide);
  }
  // The transform leaves the fourth byte at the vector's zero. It is set to opaque here, although
  // ChannelDifference ignores it.
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  cmsDeleteTransform(transform);
  cmsCloseProfile(in);
  cmsCloseProfile(out);
  return pixels;
}

// Gives the largest difference over the low three bytes only. 0xFF102030 against 0x00122E30 gives
// 2.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

TEST(QtColour, EmbeddedProfilesAreConvertedToSrgb) {
  const testing::Bytes adobe = testing::AdobeRgbProfile();
  const QColorSpace space = QColorSpace::fromIccProfile(
      QByteArray(reinterpret_cast<const char*>(adobe.data()), static_cast<int>(adobe.size())));
  ASSERT_TRUE(space.isValid());
  // Formats this Qt build cannot write or read are skipped, not failed.
  for (const char* format : {"png", "jpg", "webp"}) {
    SCOPED_TRACE(format);
    if (!QImageReader::supportedImageFormats().contains(format)) continue;
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / (std::string("adobe.") + format)).string();
    QImage picture = Picture();
    picture.setColorSpace(space);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), format, 95));
    // Only a file that keeps the profile tells anything here.
    if (!QImage(QString::fromStdString(path)).colorSpace().isValid()) continue;

    // The reference is taken from the file as saved, so JPEG or WebP loss is in both sides.
    const std::vector<std::uint32_t> want = Converted(path, adobe);
    // Opened through the Qt codec alone, so the file is read by that codec.
    auto image = Image::Create(CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
    ASSERT_EQ(image->Open(path), Status::Ok);
    Framebuffer target(kSide, kSide);
    ASSERT_EQ(image->DrawScaled(target, 0, 0, kSide, kSide), Status::Ok);
    int worst = 0;
    int moved = 0;
    const QImage stored =
        QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const std::uint32_t got = target.pixel(x, y);
        worst =
            std::max(worst, ChannelDifference(got, want[static_cast<std::size_t>(y * kSide + x)]));
        // Measured against the stored samples, to show that the conversion actually changed the
        // picture.
        moved = std::max(moved, ChannelDifference(got, stored.pixel(x, y)));
      }
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(moved, 10);  // Adobe RGB is far from sRGB
    EXPECT_FALSE(image->TakeProblem().has_value());
  }
}

}  // namespace
}  // namespace tavik
