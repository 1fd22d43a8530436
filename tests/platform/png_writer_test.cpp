/*
 * Tests that WritePng writes a framebuffer to a PNG file that libpng's simplified png_image API
 * can read back. Each test writes to a temporary path, then reads the file back and checks the
 * size, the pixels, and which channels the file holds. The checks cover one grey channel when
 * every pixel is grey, alpha only for PngAlpha::Straight, and a failure message that names the
 * path.
 */
#include "platform/raster/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

// Reads a PNG back as 8-bit RGB with libpng; empty on failure.
std::vector<std::uint8_t> ReadRgb(const std::string& path, png_uint_32* width,
                                  png_uint_32* height) {
  // png_image must be zeroed with its version set; begin_read then fills in width, height and the
  // format stored in the file.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Setting the format after begin_read makes libpng convert whatever the file holds to three
  // bytes per pixel, so PNG_IMAGE_SIZE gives width * height * 3.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = image.width;
  *height = image.height;
  return pixels;
}

TEST(WritePng, WritesEveryPixelAsRgb) {
  Framebuffer fb(5, 3);
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      // Red reaches 200, green 180 and blue 4 * 2 * 17 = 136, so each value fits its byte without
      // spilling into the next channel.
      fb.row(y)[x] = 0xFF000000u | static_cast<Argb>(x * 50) << 16 |
                     static_cast<Argb>(y * 90) << 8 | static_cast<Argb>(x * y * 17);
    }
  }
  const std::string path = testing::TempPath("out.png");
  const PngResult result = WritePng(fb, path);
  ASSERT_TRUE(result.ok) << result.message;
  png_uint_32 width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = ReadRgb(path, &width, &height);
  ASSERT_EQ(width, 5u);
  ASSERT_EQ(height, 3u);
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      // Three bytes per pixel in rows of five: pixel (4, 2) starts at byte (2 * 5 + 4) * 3 = 42.
      const std::size_t i = (static_cast<std::size_t>(y) * 5 + static_cast<std::size_t>(x)) * 3;
      EXPECT_EQ(rgb[i], x * 50);
      EXPECT_EQ(rgb[i + 1], y * 90);
      EXPECT_EQ(rgb[i + 2], x * y * 17);
    }
  }
}

// Grey pictures are written with one colour channel, and read back the same;
// one coloured pixel anywhere, even the last, keeps all three.
TEST(WritePng, GreyPicturesKeepTheirPixelsInOneChannel) {
  const struct {
    const char* name;
    Argb last;  // the bottom-right pixel; the others are grey
    PngAlpha alpha;
    bool colour;  // written with three colour channels
  } cases[] = {
      {"grey", 0xFF404040u, PngAlpha::None, false},
      {"grey, one coloured pixel", 0xFF404041u, PngAlpha::None, true},
      {"grey with alpha", 0x80404040u, PngAlpha::Straight, false},
      {"colour with alpha", 0x80414040u, PngAlpha::Straight, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb(4, 3);
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < 4; ++x) {
        // All three channels get v = x * 60 + y, so every pixel is grey; alpha 0xC0 + x makes each
        // column differ.
        const auto v = static_cast<Argb>(x * 60 + y);
        fb.row(y)[x] = static_cast<Argb>(0xC0 + x) << 24 | v * 0x010101u;
      }
    }
    // The only non-grey value sits in the very last pixel, so the colour choice depends on
    // checking every pixel; 0xFF404041 differs from grey only in blue.
    fb.row(2)[3] = c.last;
    const std::string path = testing::TempPath("grey.png");
    ASSERT_TRUE(WritePng(fb, path, c.alpha).ok);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ((image.format & PNG_FORMAT_FLAG_COLOR) != 0, c.colour);
    EXPECT_EQ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0, c.alpha == PngAlpha::Straight);
    image.format = PNG_FORMAT_BGRA;  // byte order of an Argb word on this machine
    std::vector<Argb> read(12);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < 4; ++x) {
        const Argb written = fb.row(y)[x];
        // Framebuffer alphas are 0xC0 to 0xC3; a file written without alpha reads back opaque, so
        // alpha is forced to 0xFF in the expected word.
        const Argb expected = c.alpha == PngAlpha::Straight ? written : written | 0xFF000000u;
        EXPECT_EQ(read[static_cast<std::size_t>(y * 4 + x)], expected) << x << "," << y;
      }
    }
  }
}

TEST(WritePng, FailureNamesTheFile) {
  const std::string missingFolder = testing::TempPath("no-such-folder") + "/out.png";
  // One path sits in a folder that does not exist; the other is written from a 0x0 framebuffer.
  const std::string cases[][2] = {{missingFolder, "5x5"}, {testing::TempPath("empty.png"), "0x0"}};
  for (const auto& [path, size] : cases) {
    SCOPED_TRACE(size);
    const Framebuffer fb = size == "5x5" ? Framebuffer(5, 5) : Framebuffer(0, 0);
    const PngResult result = WritePng(fb, path);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
  }
}

}  // namespace
}  // namespace tavik
