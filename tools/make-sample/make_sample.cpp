// make-sample: writes the bundled three-page sample TIFF, or its fax page alone.
//   make-sample OUTPUT.tif
//   make-sample --fax OUTPUT.tif
// Page 1: an A4 text page, 1 bit, CCITT Group 4, 300 dpi.
// Page 2: a fax page, 1 bit, CCITT Group 3, 204 x 98 dpi (so its pixels are not
//         square and the viewer must correct its proportions).
// Page 3: a colour page, 8-bit RGB, LZW, 150 dpi, of another size.
// Text is drawn with QtGui (offscreen) and thresholded; files are written with
// the project's TIFF writer.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "tools/tiff_writer/tiff_page_writer.h"

namespace {

using tavik::tiff_writer::Page;
using tavik::tiff_writer::PageNumber;

// Heading of page 1, drawn bold at 30 pt above a rule.
const char* const kHeading = "TavikView sample document";

// Body text of page 1. The blank lines split paragraphs, and the text is wrapped to the column
// width when drawn.
const char* const kBody =
    "This file is the sample that comes with TavikView, a viewer for multi-page TIFF "
    "images. It has three pages of different kinds, so that the page commands, the "
    "fit to the window, the zoom and the scroll bars can all be tried on it.\n\n"
    "This first page is a bilevel page: one bit per pixel, compressed with CCITT "
    "Group 4, at 300 dots per inch on an A4 sheet, the way an office scanner stores "
    "a typed letter. Shown whole in a window it is shrunk several times; each screen "
    "pixel then averages the paper it covers, so the strokes of the letters turn into "
    "shades of grey and the text stays readable.\n\n"
    "The second page is a fax page. Fax machines scan 204 dots per inch across the "
    "line but only 98 dots per inch down the page in their normal mode, so the raw "
    "pixels are twice as tall as they are wide. The viewer corrects for that: the "
    "circle on that page must look round, not squashed.\n\n"
    "The third page is a colour page of another size, compressed with LZW. Moving to "
    "it keeps the zoom and the layout of the page before; zooming or resizing the "
    "window then lays it out from its own size.\n\n"
    "Keys to try: Next page, Previous page, First page, Last page, Zoom In and Zoom "
    "Out on the toolbar. When the zoomed page is larger than the window, the scroll "
    "bars appear and move it.";

// Truncates toward zero: 10 pt at 300 dpi is 41.67, which gives 41 pixels.
int PixelsForPoints(double points, double dpi) {
  return static_cast<int>(points * dpi / 72.0);
}

// The point size is converted to a pixel size at the page's dpi, so the text has its point size on
// paper whatever the screen's dpi.
QFont Font(const char* family, double points, double dpi, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(PixelsForPoints(points, dpi));
  font.setBold(bold);
  return font;
}

// A page of the sample: top-left, resolution in inches, numbered, signed.
Page SamplePage(std::uint32_t width, std::uint32_t height, float xDpi, float yDpi,
                PageNumber number) {
  return {.width = width,
          .height = height,
          .resolution = {.x = xDpi, .y = yDpi, .unit = RESUNIT_INCH},
          .orientation = ORIENTATION_TOPLEFT,
          .number = number,
          .software = "TavikView make-sample"};
}

// A grey image as one bit per pixel (dark is black), min-is-white, in one
// strip. `rowStep` 2 merges each pair of rows into one (black wins), halving
// the vertical resolution the way a fax in normal mode scans.
Page BilevelPage(const QImage& grey, int rowStep, std::uint16_t compression, float xDpi, float yDpi,
                 PageNumber number) {
  // Integer division drops an odd last row; 2286 grey rows with rowStep 2 give 1143 output rows.
  const auto height = static_cast<std::uint32_t>(grey.height() / rowStep);
  Page page = SamplePage(static_cast<std::uint32_t>(grey.width()), height, xDpi, yDpi, number);
  page.samples = {.photometric = PHOTOMETRIC_MINISWHITE, .bits = 1, .colours = 1};
  page.compression.scheme = compression;
  // Only Group 3 gets the fill-bits option; Group 4 pages leave the Group 3 options unset.
  if (compression == COMPRESSION_CCITTFAX3) page.compression.group3Options = GROUP3OPT_FILLBITS;
  page.rowsPerStrip = height;
  // Captures the image by value, so the callback stays valid after the caller's QImage goes out of
  // scope. An output of 1 means black because the page is min-is-white.
  page.pixel = [grey, rowStep](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
    bool black = false;
    for (int k = 0; k < rowStep; ++k) {
      // Output row y reads source rows y * rowStep through y * rowStep + rowStep - 1, for example
      // rows 20 and 21 for y 10 at rowStep 2. Any grey below 128 makes the pixel black.
      black = black || grey.constScanLine(static_cast<int>(y) * rowStep + k)[x] < 128;
    }
    out[0] = black ? 1 : 0;
  };
  return page;
}

Page TextPage() {
  constexpr double kDpi = 300.0;
  // 2480 x 3508 is an A4 sheet (8.27 x 11.69 inches) at 300 dpi.
  QImage page(2480, 3508, QImage::Format_Grayscale8);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    const int margin = PixelsForPoints(72, kDpi);  // one inch
    const QRect column(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
    painter.setPen(Qt::black);
    painter.setFont(Font("DejaVu Serif", 30, kDpi, true));
    // drawText stores the rectangle the text took in used, and each block below starts from its
    // bottom.
    QRect used;
    painter.drawText(column, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromLatin1(kHeading), &used);
    const int ruleY = used.bottom() + PixelsForPoints(10, kDpi);
    painter.fillRect(column.left(), ruleY, column.width(), PixelsForPoints(2, kDpi), Qt::black);
    painter.setFont(Font("DejaVu Serif", 15, kDpi, true));
    QRect sub(column.left(), ruleY + PixelsForPoints(16, kDpi), column.width(), column.height());
    painter.drawText(sub, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromLatin1("Page 1 of 3: bilevel, CCITT Group 4, 300 dpi, A4"),
                     &used);
    painter.setFont(Font("DejaVu Serif", 14, kDpi));
    const QRect body(column.left(), used.bottom() + PixelsForPoints(24, kDpi), column.width(),
                     column.bottom() - used.bottom());
    painter.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromLatin1(kBody));
  }
  // PageNumber {0, 3} marks the first of three pages, counted from zero.
  return BilevelPage(page, 1, COMPRESSION_CCITTFAX4, 300.0f, 300.0f, {0, 3});
}

// Drawn at 204 x 196 dpi (fine fax mode), then written at 98 dpi down the page.
// The painter works in square 204-dpi units and is squeezed to 196 dpi vertically.
// `alone`: the page is a file of its own rather than page 2 of the sample.
Page FaxPage(bool alone) {
  constexpr double kDpi = 204.0;
  constexpr int kWidth = 1728;       // the fax line: 8.47 inch at 204 dpi
  constexpr int kFineHeight = 2286;  // 11.66 inch at 196 dpi
  // The page height in the painter's square 204-dpi units: 2286 * 204 / 196 = 2379, which the
  // scale below maps back onto the 2286 rows.
  constexpr int kSquareHeight = kFineHeight * 204 / 196;
  QImage page(kWidth, kFineHeight, QImage::Format_Grayscale8);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    // Scaling y by 196/204 makes one painter unit one column across but 196/204 of a row down.
    // Shapes drawn square in painter units therefore end up square at 204 x 196 dpi, and square
    // again at 204 x 98 dpi once rows are merged in pairs.
    painter.scale(1.0, 196.0 / 204.0);
    const int margin = PixelsForPoints(54, kDpi);
    painter.setPen(Qt::black);
    painter.setFont(Font("DejaVu Sans Mono", 22, kDpi, true));
    painter.drawText(QRect(margin, margin, kWidth - 2 * margin, 400), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromLatin1(alone ? "FAX" : "FAX  page 2 of 3"));
    painter.setFont(Font("DejaVu Sans Mono", 12, kDpi));
    painter.drawText(
        QRect(margin, margin + PixelsForPoints(44, kDpi), kWidth - 2 * margin, 1200),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QString::fromLatin1("CCITT Group 3, 204 x 98 dots per inch (normal fax mode).\n"
                            "The raw pixels are twice as tall as wide. Shown corrected, the "
                            "circle below is round and the square is square.\n\n"
                            "From: TavikView\nTo: whoever opens this sample"));
    QPen pen(Qt::black);
    pen.setWidth(PixelsForPoints(3, kDpi));
    painter.setPen(pen);
    // 612 units: 612 columns across, about 588 fine rows and 294 written rows down, which is three
    // inches each way.
    const int side = 3 * static_cast<int>(kDpi);  // three inches
    // 2379 - 612 - 306 = 1461, so the shapes end two margins above the bottom of the page.
    const int top = kSquareHeight - side - 2 * margin;
    painter.drawEllipse(margin, top, side, side);
    painter.drawRect(kWidth - margin - side, top, side, side);
  }
  // rowStep 2 halves the 196-dpi rows to the 98 dpi that is written. A page written alone is
  // numbered 0 of 1.
  return BilevelPage(page, 2, COMPRESSION_CCITTFAX3, 204.0f, 98.0f,
                     alone ? PageNumber{0, 1} : PageNumber{1, 3});
}

Page ColourPage() {
  constexpr double kDpi = 150.0;
  constexpr int kWidth = 1500;  // 10 x 6.67 inch, landscape
  constexpr int kHeight = 1000;
  QImage page(kWidth, kHeight, QImage::Format_RGB888);
  {
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(40, 90, 170));
    sky.setColorAt(1.0, QColor(250, 210, 150));
    painter.fillRect(page.rect(), sky);
    painter.setBrush(QColor(255, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(1150, 300), 140, 140);
    const struct {
      QColor colour;
      int x;
    } bars[] = {{QColor(200, 40, 40), 120}, {QColor(40, 160, 70), 320}, {QColor(60, 60, 200), 520}};
    int height = 260;
    for (const auto& bar : bars) {
      painter.setBrush(bar.colour);
      painter.drawRect(bar.x, kHeight - 120 - height, 140, height);
      height += 140;
    }
    painter.setPen(Qt::white);
    painter.setFont(Font("DejaVu Sans", 36, kDpi, true));
    painter.drawText(QRect(80, 60, kWidth - 160, 200), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromLatin1("Page 3 of 3"));
    painter.setFont(Font("DejaVu Sans", 16, kDpi));
    painter.drawText(QRect(80, 60 + PixelsForPoints(52, kDpi), kWidth - 160, 200),
                     Qt::AlignLeft | Qt::AlignTop,
                     QString::fromLatin1("8-bit RGB, LZW, 150 dpi, 1500 x 1000 pixels"));
  }
  Page colour = SamplePage(kWidth, kHeight, 150.0f, 150.0f, {2, 3});
  // LZW with the horizontal predictor, which stores each sample as its difference from the sample
  // to its left.
  colour.compression = {.scheme = COMPRESSION_LZW, .predictor = PREDICTOR_HORIZONTAL};
  // 1000 rows in strips of 64 make 16 strips, the last holding 40 rows.
  colour.rowsPerStrip = 64;
  // Format_RGB888 keeps three bytes per pixel, so pixel x starts at byte 3 * x, and its red, green
  // and blue go out as three samples.
  colour.pixel = [page](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
    const uchar* rgb = page.constScanLine(static_cast<int>(y)) + 3 * x;
    std::copy(rgb, rgb + 3, out.begin());
  };
  return colour;
}

}  // namespace

int main(int argc, char** argv) {
  // --fax counts only as the first of exactly two arguments, so "make-sample OUT.tif --fax" gets
  // the usage message.
  const bool faxOnly = argc == 3 && std::string(argv[1]) == "--fax";
  if (argc != 2 && !faxOnly) {
    std::fprintf(stderr, "usage: make-sample [--fax] OUTPUT.tif\n");
    return 2;
  }
  // The output is always the last argument.
  const char* output = argv[argc - 1];
  // The offscreen platform lets the program run without a display, and a platform the caller
  // already chose is kept. It must be set before the QGuiApplication is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must exist before any page is drawn, since the pages use fonts.
  QGuiApplication app(argc, argv);
  tavik::tiff_writer::TiffFileWriter file(output);
  if (!file.IsOpen()) {
    std::fprintf(stderr, "make-sample: cannot create %s\n", output);
    return 1;
  }
  // && stops at the first failed Append, so later pages are never drawn.
  const bool written =
      faxOnly ? file.Append(FaxPage(true))
              : file.Append(TextPage()) && file.Append(FaxPage(false)) && file.Append(ColourPage());
  if (!written) {
    std::fprintf(stderr, "make-sample: writing %s failed\n", output);
    return 1;
  }
  return 0;
}
