// Helper of the printing end-to-end test:
//   print_probe fax OUT          writes the three-page fax file (tests/support/fax_file.h):
//                                8.47 x 11.22 inches at 204 x 98 dpi, a disc 4 inches
//                                across at the centre of each page
//   print_probe disc PNG DPI     prints the bounding box of the dark pixels of a page
//                                rendered at DPI, in inches, as shell variables (left,
//                                top, width, height)
//   print_probe corners PNG DPI  prints how many dark pixels lie in the top left and
//                                the bottom right inch and a half of the page, as
//                                top_left=N and bottom_right=N: where the squares of
//                                the page number went
// Exits 0 on success, 1 with a reason otherwise.
#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/fax_file.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "print_probe: %s\n", why.c_str());
  return 1;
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
  std::printf("left=%.4f\ntop=%.4f\nwidth=%.4f\nheight=%.4f\n", left / dpi, top / dpi,
              (right - left + 1) / dpi, (bottom - top + 1) / dpi);
  return 0;
}

int Corners(const char* png, const char* dpiText) {
  const QImage page =
      QImage(QString::fromLocal8Bit(png)).convertToFormat(QImage::Format_Grayscale8);
  if (page.isNull()) return Fail(std::string("cannot read ") + png);
  const int edge = static_cast<int>(std::lround(1.5 * std::atof(dpiText)));
  if (edge <= 0) return Fail("no resolution given");
  int topLeft = 0;
  int bottomRight = 0;
  for (int y = 0; y < page.height(); ++y) {
    const uchar* row = page.constScanLine(y);
    for (int x = 0; x < page.width(); ++x) {
      if (row[x] >= 128) continue;
      if (x < edge && y < edge) ++topLeft;
      if (x >= page.width() - edge && y >= page.height() - edge) ++bottomRight;
    }
  }
  std::printf("top_left=%d\nbottom_right=%d\n", topLeft, bottomRight);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "fax") == 0)
    return tavik::testing::WriteFaxFile(argv[2]) ? 0 : Fail("cannot write the fax file");
  if (argc == 4 && std::strcmp(argv[1], "disc") == 0) return Disc(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "corners") == 0) return Corners(argv[2], argv[3]);
  return Fail("usage: fax OUT | disc PNG DPI | corners PNG DPI");
}
