// Helper of the printing end-to-end test:
//   print_probe fax OUT          writes the three-page fax file: 1728 x 1100 pixels
//                                at 204 x 98 dpi (8.47 x 11.22 inches), G4, each page
//                                a black disc 4 inches across at its centre and the
//                                page's number of small squares at its top left
//   print_probe disc PNG DPI     prints the bounding box of the dark pixels of a page
//                                rendered at DPI, in inches, and the page's size, as
//                                shell variables (left, top, width, height, paper_width,
//                                paper_height)
// Exits 0 on success, 1 with a reason otherwise.
#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/tiff_writer.h"

namespace {

constexpr std::uint32_t kWidth = 1728;
constexpr std::uint32_t kHeight = 1100;
constexpr float kXDpi = 204.0f;
constexpr float kYDpi = 98.0f;
constexpr double kDiscInches = 4.0;

int Fail(const std::string& why) {
  std::fprintf(stderr, "print_probe: %s\n", why.c_str());
  return 1;
}

int WriteFax(const char* out) {
  std::vector<tavik::testing::PageSpec> pages;
  for (std::uint32_t number = 1; number <= 3; ++number) {
    tavik::testing::PageSpec page{.width = kWidth, .height = kHeight};
    page.kind = tavik::testing::PageKind::Bilevel;
    page.compression = 4;  // CCITT Group 4
    page.xDpi = kXDpi;
    page.yDpi = kYDpi;
    page.pixel = [number](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
      // The disc, round in inches: x and y measured at their own resolutions.
      const double dx = (x + 0.5 - kWidth / 2.0) / kXDpi;
      const double dy = (y + 0.5 - kHeight / 2.0) / kYDpi;
      if (dx * dx + dy * dy <= kDiscInches * kDiscInches / 4.0) return 0xFF000000u;
      // The page's number: that many squares of a fifth of an inch.
      const double ix = x / static_cast<double>(kXDpi);
      const double iy = y / static_cast<double>(kYDpi);
      if (iy >= 0.5 && iy < 0.7 && ix >= 0.5) {
        const int square = static_cast<int>((ix - 0.5) / 0.4);
        const double within = (ix - 0.5) - square * 0.4;
        if (square < static_cast<int>(number) && within < 0.2) return 0xFF000000u;
      }
      return 0xFFFFFFFFu;
    };
    pages.push_back(page);
  }
  return tavik::testing::WriteTiff(out, pages) ? 0 : Fail("cannot write the fax file");
}

// The dark pixels' bounding box, leaving out the squares above the disc: only
// rows below the first inch and a half count.
int Disc(const char* png, const char* dpiText) {
  const QImage page =
      QImage(QString::fromLocal8Bit(png)).convertToFormat(QImage::Format_Grayscale8);
  if (page.isNull()) return Fail(std::string("cannot read ") + png);
  const double dpi = std::atof(dpiText);
  if (!(dpi > 0)) return Fail("no resolution given");
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  const int firstRow = static_cast<int>(std::lround(1.5 * dpi));
  for (int y = firstRow; y < page.height(); ++y) {
    const uchar* row = page.constScanLine(y);
    for (int x = 0; x < page.width(); ++x) {
      if (row[x] >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Fail(std::string("no disc on ") + png);
  std::printf("left=%.4f\ntop=%.4f\nwidth=%.4f\nheight=%.4f\npaper_width=%.4f\npaper_height=%.4f\n",
              left / dpi, top / dpi, (right - left + 1) / dpi, (bottom - top + 1) / dpi,
              page.width() / dpi, page.height() / dpi);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "fax") == 0) return WriteFax(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "disc") == 0) return Disc(argv[2], argv[3]);
  return Fail("usage: fax OUT | disc PNG DPI");
}
