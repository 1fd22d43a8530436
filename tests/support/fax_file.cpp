/*
 * Describes each page as a pixel function, capturing its number so that page n draws n squares,
 * and writes them all with WriteTiff.
 */
#include "tests/support/fax_file.h"

#include <vector>

#include "tests/support/tiff_writer.h"

namespace tavik::testing {

bool WriteFaxFile(const std::string& path, std::uint32_t pages) {
  std::vector<PageSpec> specs;
  for (std::uint32_t number = 1; number <= pages; ++number) {
    PageSpec page{.width = kFaxWidth, .height = kFaxHeight};
    page.kind = PageKind::Bilevel;
    page.compression = 4;  // CCITT Group 4
    page.xDpi = kFaxXDpi;
    page.yDpi = kFaxYDpi;
    page.pixel = [number](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
      constexpr std::uint32_t kBlack = 0xFF000000u;
      // Inches from the page's top left corner, each axis at its own resolution.
      const double ix = (x + 0.5) / kFaxXDpi;
      const double iy = (y + 0.5) / kFaxYDpi;
      // The centre in inches is about (4.24, 5.61); the disc test below uses radius 2, squared as
      // 4.
      const double dx = ix - kFaxWidth / kFaxXDpi / 2.0;
      const double dy = iy - kFaxHeight / kFaxYDpi / 2.0;
      if (dx * dx + dy * dy <= kFaxDiscInches * kFaxDiscInches / 4.0) return kBlack;
      if (iy >= 0.5 && iy < 0.5 + kFaxSquareInches && ix >= 0.5) {
        // Squares repeat every 0.4 inch from x = 0.5: at ix = 0.95 this gives square 1, within
        // 0.05, so that pixel is black from page 2 on.
        const auto square = static_cast<std::uint32_t>((ix - 0.5) / (2 * kFaxSquareInches));
        const double within = ix - 0.5 - square * 2 * kFaxSquareInches;
        if (square < number && within < kFaxSquareInches) return kBlack;
      }
      return 0xFFFFFFFFu;
    };
    specs.push_back(page);
  }
  return WriteTiff(path, specs);
}

}  // namespace tavik::testing
