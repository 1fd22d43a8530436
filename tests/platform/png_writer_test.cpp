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
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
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
      const std::size_t i = (static_cast<std::size_t>(y) * 5 + static_cast<std::size_t>(x)) * 3;
      EXPECT_EQ(rgb[i], x * 50);
      EXPECT_EQ(rgb[i + 1], y * 90);
      EXPECT_EQ(rgb[i + 2], x * y * 17);
    }
  }
}

TEST(WritePng, FailureNamesTheFile) {
  const std::string missingFolder = testing::TempPath("no-such-folder") + "/out.png";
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
