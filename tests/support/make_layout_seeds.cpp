// make-layout-seeds: writes one small TIFF of each sample layout libtiff's RGBA
// interface refuses or misreads (the table of tests/support/sample_layouts.h),
// as fuzz seeds for the codec's own sample conversion; and pages of strips over
// the fuzz targets' 1 MiB strip threshold, small on disk, so that drawing band
// by band is fuzzed from the start.
//   make-layout-seeds DIR
#include <cstdio>
#include <string>

#include "tests/support/sample_layouts.h"
#include "tests/support/sample_writer.h"
#include "tests/support/tiff_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-layout-seeds DIR\n");
    return 2;
  }
  int failed = 0;
  for (const auto& layout : tavik::testing::BeyondRgbaLayouts()) {
    const std::string path = std::string(argv[1]) + "/" + layout.name + ".tif";
    if (!tavik::testing::WriteSampleTiff(path, tavik::testing::Picture(layout))) {
      std::fprintf(stderr, "make-layout-seeds: writing %s failed\n", path.c_str());
      failed = 1;
    }
  }
  // 1024 x 512 decodes to 2 MiB at 32 bits, 4096 x 2304 to 1.1 MiB at 1 bit; bands of one colour, a
  // smooth ramp for JPEG and large squares for G4 keep the files small.
  using tavik::testing::PageKind;
  const auto bands = [](std::uint32_t, std::uint32_t y) -> std::uint32_t {
    return 0xFF000000u | ((y / 8) << 16) | (255 - y / 2);
  };
  const auto ramp = [](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
    return 0xFF000000u | ((x / 4) << 16) | ((y / 2) << 8) | ((x + y) / 6);
  };
  const auto squares = [](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
    return (x / 256 + y / 256) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
  };
  struct Banded {
    const char* name;
    tavik::testing::PageSpec page;
  };
  const Banded banded[] = {
      {"strips-lzw-rgb",
       {.width = 1024, .height = 512, .compression = 5, .rowsPerStrip = 16, .pixel = bands}},
      {"strips-jpeg-ycbcr",
       {.width = 1024,
        .height = 512,
        .compression = 7,
        .rowsPerStrip = 16,
        .jpegYCbCr = true,
        .pixel = ramp}},
      {"strips-g4-bilevel",
       {.width = 4096,
        .height = 2304,
        .kind = PageKind::Bilevel,
        .compression = 4,
        .rowsPerStrip = 64,
        .pixel = squares}},
  };
  for (const Banded& b : banded) {
    const std::string path = std::string(argv[1]) + "/" + b.name + ".tif";
    if (!tavik::testing::WriteTiff(path, {b.page})) {
      std::fprintf(stderr, "make-layout-seeds: writing %s failed\n", path.c_str());
      failed = 1;
    }
  }
  return failed;
}
