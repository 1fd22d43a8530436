// make-sample: writes the bundled three-page sample TIFF, or its fax page alone.
//   make-sample OUTPUT.tif
//   make-sample --fax OUTPUT.tif
// Page 1: an A4 text page, 1 bit, CCITT Group 4, 300 dpi.
// Page 2: a fax page, 1 bit, CCITT Group 3, 204 x 98 dpi (so its pixels are not
//         square and the viewer must correct its proportions).
// Page 3: a colour page, 8-bit RGB, LZW, 150 dpi, of another size.
// Text is drawn with QtGui (offscreen) and thresholded; files are written with libtiff.
#include <tiffio.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

const char* const kHeading = "TavikView sample document";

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

int PixelsForPoints(double points, double dpi) {
  return static_cast<int>(points * dpi / 72.0);
}

QFont Font(const char* family, double points, double dpi, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(PixelsForPoints(points, dpi));
  font.setBold(bold);
  return font;
}

void SetCommonTags(TIFF* tif, std::uint32_t width, std::uint32_t height, float xDpi, float yDpi,
                   std::uint16_t page, std::uint16_t pages) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, xDpi);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, yDpi);
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(tif, TIFFTAG_PAGENUMBER, page, pages);
  TIFFSetField(tif, TIFFTAG_SOFTWARE, "TavikView make-sample");
}

// Writes a grey image as one bit per pixel (dark is black), min-is-white.
// `rowStep` 2 merges each pair of rows into one (black wins), halving the
// vertical resolution the way a fax in normal mode scans.
bool WriteBilevel(TIFF* tif, const QImage& grey, int rowStep) {
  const auto width = static_cast<std::uint32_t>(grey.width());
  const std::size_t rowBytes = (width + 7) / 8;
  std::vector<std::uint8_t> row(rowBytes);
  std::uint32_t out = 0;
  for (int y = 0; y + rowStep <= grey.height(); y += rowStep, ++out) {
    std::fill(row.begin(), row.end(), 0);
    for (std::uint32_t x = 0; x < width; ++x) {
      bool black = false;
      for (int k = 0; k < rowStep; ++k) {
        black = black || grey.constScanLine(y + k)[x] < 128;
      }
      if (black) row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    if (TIFFWriteScanline(tif, row.data(), out, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

void SetBilevelTags(TIFF* tif, std::uint16_t compression, std::uint32_t height) {
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  if (compression == COMPRESSION_CCITTFAX3) {
    TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_FILLBITS);
  }
}

bool WriteTextPage(TIFF* tif) {
  constexpr double kDpi = 300.0;
  QImage page(2480, 3508, QImage::Format_Grayscale8);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    const int margin = PixelsForPoints(72, kDpi);  // one inch
    const QRect column(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
    painter.setPen(Qt::black);
    painter.setFont(Font("DejaVu Serif", 30, kDpi, true));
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
  SetCommonTags(tif, 2480, 3508, 300.0f, 300.0f, 0, 3);
  SetBilevelTags(tif, COMPRESSION_CCITTFAX4, 3508);
  return WriteBilevel(tif, page, 1);
}

// Drawn at 204 x 196 dpi (fine fax mode), then written at 98 dpi down the page.
// The painter works in square 204-dpi units and is squeezed to 196 dpi vertically.
// `alone`: the page is a file of its own rather than page 2 of the sample.
bool WriteFaxPage(TIFF* tif, bool alone) {
  constexpr double kDpi = 204.0;
  constexpr int kWidth = 1728;       // the fax line: 8.47 inch at 204 dpi
  constexpr int kFineHeight = 2286;  // 11.66 inch at 196 dpi
  constexpr int kSquareHeight = kFineHeight * 204 / 196;
  QImage page(kWidth, kFineHeight, QImage::Format_Grayscale8);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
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
    const int side = 3 * static_cast<int>(kDpi);  // three inches
    const int top = kSquareHeight - side - 2 * margin;
    painter.drawEllipse(margin, top, side, side);
    painter.drawRect(kWidth - margin - side, top, side, side);
  }
  constexpr std::uint32_t kHeight = kFineHeight / 2;
  SetCommonTags(tif, kWidth, kHeight, 204.0f, 98.0f, alone ? 0 : 1, alone ? 1 : 3);
  SetBilevelTags(tif, COMPRESSION_CCITTFAX3, kHeight);
  return WriteBilevel(tif, page, 2);
}

bool WriteColourPage(TIFF* tif) {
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
  SetCommonTags(tif, kWidth, kHeight, 150.0f, 150.0f, 2, 3);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(kWidth) * 3);
  for (int y = 0; y < kHeight; ++y) {
    std::copy_n(page.constScanLine(y), row.size(), row.data());
    if (TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool faxOnly = argc == 3 && std::string(argv[1]) == "--fax";
  if (argc != 2 && !faxOnly) {
    std::fprintf(stderr, "usage: make-sample [--fax] OUTPUT.tif\n");
    return 2;
  }
  const char* output = argv[argc - 1];
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(output, "w"));
  if (!tif) {
    std::fprintf(stderr, "make-sample: cannot create %s\n", output);
    return 1;
  }
  const bool written = faxOnly ? WriteFaxPage(tif.get(), true)
                               : WriteTextPage(tif.get()) && WriteFaxPage(tif.get(), false) &&
                                     WriteColourPage(tif.get());
  if (!written) {
    std::fprintf(stderr, "make-sample: writing %s failed\n", output);
    return 1;
  }
  return 0;
}
