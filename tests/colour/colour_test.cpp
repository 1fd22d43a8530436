// Pages with an embedded ICC profile, shown at 100%, against Little CMS's own
// TIFF converter: `tificc -o*sRGB` turns the same page into sRGB, read back
// through libtiff, and the viewer's pixels must be within 2 of it on every
// channel. The profiles are made by Little CMS itself: Adobe RGB (1998), a grey
// of gamma 1.8 and a CMYK press of its own (see CmykProfile).
#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/raster/colour_output.h"
#include "platform/raster/framebuffer.h"
#include "tests/colour/test_profiles.h"
#include "tests/support/scoped_env.h"

namespace tavik {
namespace {

using testing::AdobeRgbProfile;
using testing::Bytes;
using testing::CmykProfile;
using testing::Grey18Profile;

struct Fixture {
  const char* name;
  std::uint16_t photometric;
  std::uint16_t samples;
  std::uint16_t bits;
  std::uint16_t compression;
  std::function<Bytes()> profile;
  // Drawn from its strips as large pages are, not decoded whole.
  bool fromStrips = false;
};

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr std::uint32_t kRowsPerStrip = 16;

// Smooth ramps over the whole range of each sample, with a little texture so
// 16-bit samples are not 8-bit ones.
std::uint32_t SampleAt(const Fixture& f, std::uint32_t x, std::uint32_t y, std::uint32_t s) {
  const std::uint32_t ramps[4] = {x * 255 / (kWidth - 1), y * 255 / (kHeight - 1),
                                  (x + y) * 255 / (kWidth + kHeight - 2),
                                  ((x / 40 + y / 40) % 4) * 60};
  const std::uint32_t level = ramps[s];
  if (f.bits == 8) return level;
  return std::min<std::uint32_t>(65535, level * 257 + (x * 31 + y * 17) % 200);
}

void WriteFixture(const Fixture& f, const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, f.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, f.bits);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, f.compression);
  if (f.compression == COMPRESSION_JPEG) {
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
  }
  // tificc reads no YCbCr: the JPEG pages hold RGB.
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, f.photometric);
  if (f.profile) {
    const Bytes profile = f.profile();
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile.size()),
                 profile.data());
  }
  const std::size_t bytesPerSample = f.bits / 8;
  std::vector<std::uint8_t> row(std::size_t{kWidth} * f.samples * bytesPerSample);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      for (std::uint32_t s = 0; s < f.samples; ++s) {
        const std::uint32_t value = SampleAt(f, x, y, s);
        const std::size_t at = (std::size_t{x} * f.samples + s) * bytesPerSample;
        if (f.bits == 8) {
          row[at] = static_cast<std::uint8_t>(value);
        } else {
          const auto word = static_cast<std::uint16_t>(value);
          std::memcpy(&row[at], &word, 2);
        }
      }
    }
    ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
  }
  TIFFClose(tif);
}

std::string Tificc() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / "tificc";
    if (std::filesystem::exists(candidate)) return candidate.string();
    start = end + 1;
  }
  return {};
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / ("colour-" + name)).string();
}

// The file's pixels as libtiff's RGBA interface reads them, 0xAARRGGBB, top row first.
std::vector<std::uint32_t> ReadRgba(const std::string& path) {
  std::vector<std::uint32_t> pixels;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return pixels;
  std::vector<std::uint32_t> raster(std::size_t{kWidth} * kHeight);
  if (TIFFReadRGBAImageOriented(tif, kWidth, kHeight, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    pixels.reserve(raster.size());
    for (const std::uint32_t p : raster) {
      pixels.push_back((TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) |
                       TIFFGetB(p));
    }
  }
  TIFFClose(tif);
  return pixels;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, std::abs(ca - cb));
  }
  return worst;
}

// The page drawn at 100% through the viewer's image layer, and what it told.
struct Shown {
  std::vector<std::uint32_t> pixels;
  std::vector<std::string> problems;
};

Shown ShowAtFullSize(const std::string& path) {
  Shown shown;
  auto image = Image::Create(OpenImageFile);
  if (!image || image->Open(path) != Status::Ok) return shown;
  Framebuffer target(kWidth, kHeight);
  if (image->DrawScaled(target, 0, 0, kWidth, kHeight) != Status::Ok) return shown;
  shown.pixels.assign(target.data(), target.data() + std::size_t{kWidth} * kHeight);
  while (auto problem = image->TakeProblem()) shown.problems.push_back(problem->message);
  return shown;
}

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures{
      {"rgb8-adobe", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, AdobeRgbProfile},
      {"rgb16-adobe", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_NONE, AdobeRgbProfile},
      {"grey8-gamma18", PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE, Grey18Profile},
      {"grey16-gamma18", PHOTOMETRIC_MINISBLACK, 1, 16, COMPRESSION_ADOBE_DEFLATE, Grey18Profile},
      {"cmyk8-press", PHOTOMETRIC_SEPARATED, 4, 8, COMPRESSION_NONE, CmykProfile},
      {"cmyk16-press", PHOTOMETRIC_SEPARATED, 4, 16, COMPRESSION_NONE, CmykProfile},
      {"jpeg-adobe", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_JPEG, AdobeRgbProfile},
      {"jpeg-adobe-strips", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_JPEG, AdobeRgbProfile, true},
      {"rgb8-adobe-strips", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, AdobeRgbProfile, true},
  };
  return fixtures;
}

TEST(Colour, PagesEqualLittleCmsConversionToSrgb) {
  const std::string tificc = Tificc();
  if (tificc.empty()) GTEST_SKIP() << "tificc (Debian's liblcms2-utils) is not installed";
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    const std::string in = TempPath(std::string(f.name) + ".tif");
    const std::string out = TempPath(std::string(f.name) + "-srgb.tif");
    WriteFixture(f, in);
    // tificc writes what it read compressed as it was: a JPEG page is first
    // decoded by libtiff's tiffcp, so the reference is not compressed again.
    // Without its table (-c0): Little CMS's exact conversion.
    std::string source = in;
    std::string command;
    if (f.compression == COMPRESSION_JPEG) {
      source = TempPath(std::string(f.name) + "-decoded.tif");
      command = "tiffcp -c none " + in + " " + source + " && ";
    }
    command += tificc + " -w8 -c0 '-o*sRGB' " + source + " " + out + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::uint32_t> want = ReadRgba(out);
    ASSERT_EQ(want.size(), std::size_t{kWidth} * kHeight);

    // Pages of more than 1 MB are drawn from their strips.
    std::unique_ptr<testing::ScopedEnv> strips;
    if (f.fromStrips) strips = std::make_unique<testing::ScopedEnv>("TAVIKVIEW_STRIP_PAGE_MB", "1");
    const Shown shown = ShowAtFullSize(in);
    ASSERT_EQ(shown.pixels.size(), want.size());
    EXPECT_TRUE(shown.problems.empty()) << shown.problems.front();
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const int difference = ChannelDifference(shown.pixels[i], want[i]);
      if (difference > worst) {
        worst = difference;
        worstAt = i;
      }
    }
    EXPECT_LE(worst, 2) << "at (" << worstAt % kWidth << ", " << worstAt / kWidth
                        << "): " << std::hex << shown.pixels[worstAt] << " against "
                        << want[worstAt];
    // The conversion did change the page: Adobe RGB, gamma 1.8 and the press
    // are far from sRGB and from the plain CMYK formula.
    const std::vector<std::uint32_t> asStored = ReadRgba(in);
    if (!asStored.empty()) {
      int moved = 0;
      for (std::size_t i = 0; i < want.size(); ++i) {
        moved = std::max(moved, ChannelDifference(asStored[i], want[i]));
      }
      EXPECT_GT(moved, 10);
    }
  }
}

TEST(Colour, OffSwitchAndUnusableProfilesShowSamplesAsStored) {
  Fixture adobe = Fixtures().front();
  const std::string managed = TempPath("adobe-off.tif");
  WriteFixture(adobe, managed);
  Fixture broken = adobe;
  broken.profile = [] { return Bytes(200, 0x5A); };
  const std::string unusable = TempPath("broken-profile.tif");
  WriteFixture(broken, unusable);
  const std::vector<std::uint32_t> stored = ReadRgba(managed);
  ASSERT_EQ(stored.size(), std::size_t{kWidth} * kHeight);

  {
    testing::ScopedEnv off("TAVIKVIEW_COLOUR", "off");
    const Shown shown = ShowAtFullSize(managed);
    EXPECT_EQ(shown.pixels, stored);
    EXPECT_TRUE(shown.problems.empty());
  }
  // A profile Little CMS refuses: the page as stored, told once.
  const Shown shown = ShowAtFullSize(unusable);
  EXPECT_EQ(shown.pixels, stored);
  ASSERT_EQ(shown.problems.size(), 1u);
  EXPECT_NE(shown.problems[0].find("page 1 has a colour profile that cannot be used"),
            std::string::npos)
      << shown.problems[0];
}

// On a display with a profile of its own the pages go to it: a page of the
// display's own colours shows its samples as stored.
TEST(Colour, PagesGoToTheDisplaysProfile) {
  const Fixture& adobe = Fixtures().front();
  const std::string path = TempPath("adobe-display.tif");
  WriteFixture(adobe, path);
  SetColourOutput({.managed = true, .displayProfile = AdobeRgbProfile()});
  const Shown shown = ShowAtFullSize(path);
  SetColourOutput({});
  EXPECT_EQ(shown.pixels, ReadRgba(path));
  EXPECT_NE(ShowAtFullSize(path).pixels, ReadRgba(path));
}

// Export passes the profile on with the samples as stored: a PDF image of
// them (Flate for LZW, the JPEG data itself) is in the profile's ICCBased space.
TEST(Colour, ExportedPdfImagesKeepTheProfile) {
  if (std::system("command -v pdfimages >/dev/null") != 0) GTEST_SKIP() << "pdfimages missing";
  for (const char* name : {"rgb8-adobe", "jpeg-adobe"}) {
    SCOPED_TRACE(name);
    const auto fixture = std::find_if(Fixtures().begin(), Fixtures().end(), [&](const Fixture& f) {
      return f.name == std::string(name);
    });
    ASSERT_NE(fixture, Fixtures().end());
    const std::string in = TempPath(std::string(name) + "-export.tif");
    const std::string pdf = TempPath(std::string(name) + ".pdf");
    const std::string list = TempPath(std::string(name) + "-images.txt");
    WriteFixture(*fixture, in);
    const std::string command = std::string(TAVIKVIEW_RENDER) + " --export " + pdf + " " + in +
                                " >/dev/null 2>&1 && pdfimages -list " + pdf + " > " + list;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(list);
    std::stringstream text;
    text << file.rdbuf();
    // pdfimages names the colour space of each image: "icc" for ICCBased.
    EXPECT_NE(text.str().find(" icc "), std::string::npos) << text.str();
  }
}

}  // namespace
}  // namespace tavik
