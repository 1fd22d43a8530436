// Helper of the end-to-end tests on a real X server:
//   e2e_probe sample OUT                 writes the three-page test file
//   e2e_probe buttons FILE               prints where the toolbar buttons and the band
//                                        lie in a main window opened on FILE (window
//                                        pixels)
//   e2e_probe expect SHOT X Y W H PAGE STATE
//                                        checks a screenshot of the main window at
//                                        (X, Y, W, H): page PAGE (1..3) is shown, and
//                                        STATE is "fitted" (fitted and centred, no bars),
//                                        "vbar" (vertical bar only) or "bars" (both)
//   e2e_probe where SHOT X Y W H         prints which page is shown, its box and where
//                                        its marker lines are (window pixels; -1 when
//                                        out of view), as shell variables
//   e2e_probe checker OUT W H            writes a one-page file of W x H pixels in a
//                                        checkerboard of single black and white pixels
//   e2e_probe checked SHOT X Y W H PW PH checks that the window shows that page one
//                                        page pixel on each screen pixel: a PW x PH
//                                        checkerboard, no pixel doubled or blurred
//   e2e_probe numbered OUT COUNT [FIRST] writes a file of COUNT small landscape pages,
//                                        each showing its number (FIRST, FIRST + 1...;
//                                        1 when not given) in stripes
//   e2e_probe number SHOT X Y W H        prints the number of the numbered page shown
//                                        in the window, as number=N
//   e2e_probe clipboard                  prints the text on the clipboard
//   e2e_probe fax OUT                    writes a one-page fax file, 1728 x 1100 pixels
//                                        at 204 x 98 dpi, framed along its edges, with
//                                        a circle in its middle
//   e2e_probe shape SHOT X Y W H         prints the sizes of the fax page's frame and of
//                                        its circle as shown in the window, as
//                                        page_w, page_h, circle_w and circle_h
// Exits 0 when the check holds, 1 with a reason otherwise.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt_window/qt_view_window.h"
#include "res/resource_ids.h"
#include "shell/app/tavik_view_app.h"
#include "shell/app/tavik_view_template.h"
#include "shell/main_frame.h"
#include "shell/tavik_view_view.h"
#include "tests/support/tiff_writer.h"

namespace {

// The test file: three portrait pages of one solid colour each, 850 x 1100 at 100 dpi,
// crossed near its middle by a magenta marker: a horizontal line at rows 520 to 523
// and a vertical one at columns 400 to 403, by which a scrolled page's movement is
// measured.
constexpr std::uint32_t kPageWidth = 850;
constexpr std::uint32_t kPageHeight = 1100;
constexpr QRgb kPageColours[] = {0xFF2060C0u, 0xFFC05020u, 0xFF30A040u};
constexpr QRgb kMarker = 0xFFFF00FFu;
constexpr std::uint32_t kMarkerRow = 520;
constexpr std::uint32_t kMarkerColumn = 400;
constexpr std::uint32_t kMarkerWidth = 4;

int Fail(const std::string& why) {
  std::fprintf(stderr, "e2e_probe: %s\n", why.c_str());
  return 1;
}

int WriteSample(const char* out) {
  std::vector<tavik::testing::PageSpec> pages;
  for (const QRgb colour : kPageColours) {
    tavik::testing::PageSpec page{.width = kPageWidth, .height = kPageHeight};
    page.xDpi = 100.0f;
    page.yDpi = 100.0f;
    page.pixel = [colour](std::uint32_t x, std::uint32_t y) {
      const bool marker = (y >= kMarkerRow && y < kMarkerRow + kMarkerWidth) ||
                          (x >= kMarkerColumn && x < kMarkerColumn + kMarkerWidth);
      return marker ? kMarker : colour;
    };
    pages.push_back(page);
  }
  return tavik::testing::WriteTiff(out, pages) ? 0 : Fail("cannot write the sample");
}

int PrintButtons(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  tavik::CTavikViewApp app;
  app.AddDocTemplate(tavik::NewTavikViewTemplate());
  if (app.OpenDocumentFile(argv[2]) == nullptr) return Fail("cannot open the file");
  auto* frame = dynamic_cast<tavik::CMainFrame*>(app.m_pMainWnd);
  if (frame == nullptr) return Fail("no main frame");
  QApplication::processEvents();
  QToolBar* bar = frame->toolBar().widget();
  for (const unsigned id :
       {ID_PAGE_FIRST, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_LAST, ID_ZOOM_IN, ID_ZOOM_OUT}) {
    const QWidget* button = bar->widgetForAction(frame->toolBar().actionFor(id));
    const QPoint centre = button->mapTo(frame, button->rect().center());
    std::printf("button_%u=\"%d %d\"\n", id, centre.x(), centre.y());
  }
  const QWidget* band = frame->reBar().widget();
  std::printf("band=\"%d %d\"\n", band->x() + 3, band->y() + band->height() / 2);
  app.CloseAllDocuments();
  return 0;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The client area is cleared to pure white; bars and bands are greys short of it.
bool IsWhite(QRgb c) {
  return qRed(c) >= 254 && qGreen(c) >= 254 && qBlue(c) >= 254;
}

int Expect(char** argv) {
  QImage shot(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull()) return Fail("cannot read the screenshot");
  const QRect window(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                     std::atoi(argv[6]));
  const int page = std::atoi(argv[7]);
  const std::string state = argv[8];
  if (page < 1 || page > 3) return Fail("page must be 1, 2 or 3");
  const QRgb colour = kPageColours[page - 1];
  const QImage view = shot.copy(window);

  // The page's box: every pixel of its colour inside the window.
  int left = view.width(), top = view.height(), right = -1, bottom = -1;
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x)
      if (Near(view.pixel(x, y), colour)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return Fail("page " + std::to_string(page) + " is not shown");
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  std::printf("page %d at %d,%d size %dx%d in a %dx%d window\n", page, left, top, width, height,
              view.width(), view.height());

  const int midY = (top + bottom) / 2;
  const int midX = (left + right) / 2;
  // A bar is there when the strip along the window's edge is neither page nor white.
  const bool vbar = !IsWhite(view.pixel(view.width() - 3, midY)) &&
                    !Near(view.pixel(view.width() - 3, midY), colour);
  const bool hbar = !IsWhite(view.pixel(midX, view.height() - 3)) &&
                    !Near(view.pixel(midX, view.height() - 3), colour);

  if (state == "fitted") {
    if (vbar || hbar) return Fail("a scroll bar is shown on a fitted page");
    // Fitted to the height (the page is portrait, the window landscape): the page
    // runs from the band's lower edge to the window's bottom, centred across.
    if (bottom != view.height() - 1) return Fail("the page does not reach the window's bottom");
    const int leftGap = left;
    const int rightGap = view.width() - 1 - right;
    if (std::abs(leftGap - rightGap) > 1) return Fail("the page is not centred across");
    if (!IsWhite(view.pixel(leftGap / 2, midY)) || !IsWhite(view.pixel(right + rightGap / 2, midY)))
      return Fail("the client area beside the page is not white");
    const double expected = double(kPageWidth) / kPageHeight;
    if (std::abs(double(width) / height - expected) > 0.01)
      return Fail("the page's proportions changed");
    if (height < view.height() * 3 / 4) return Fail("the page is not fitted to the client height");
    return 0;
  }
  if (state == "vbar") return vbar && !hbar ? 0 : Fail("expected the vertical scroll bar alone");
  if (state == "bars") return vbar && hbar ? 0 : Fail("expected both scroll bars");
  return Fail("unknown state " + state);
}

// Which page is shown, its box, and the first row and column of its marker lines
// that show (-1 for a line out of view).
int Where(char** argv) {
  QImage shot(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull()) return Fail("cannot read the screenshot");
  const QImage view = shot.copy(
      QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])));
  int page = 0;
  int left = view.width(), top = view.height(), right = -1, bottom = -1;
  for (int candidate = 1; candidate <= 3 && page == 0; ++candidate) {
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x)
        if (Near(view.pixel(x, y), kPageColours[candidate - 1])) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right >= 0) page = candidate;
  }
  if (page == 0) return Fail("no page is shown");
  // A marker line is where at least half the page box's extent is magenta.
  int markerX = -1, markerY = -1;
  for (int x = left; x <= right && markerX < 0; ++x) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) count += Near(view.pixel(x, y), kMarker) ? 1 : 0;
    if (count * 2 >= bottom - top + 1) markerX = x;
  }
  for (int y = top; y <= bottom && markerY < 0; ++y) {
    int count = 0;
    for (int x = left; x <= right; ++x) count += Near(view.pixel(x, y), kMarker) ? 1 : 0;
    if (count * 2 >= right - left + 1) markerY = y;
  }
  std::printf("page=%d\nleft=%d\ntop=%d\nwidth=%d\nheight=%d\nmarker_x=%d\nmarker_y=%d\n", page,
              left, top, right - left + 1, bottom - top + 1, markerX, markerY);
  return 0;
}

int WriteChecker(char** argv) {
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  if (width <= 0 || height <= 0) return Fail("the size must be positive");
  tavik::testing::PageSpec page{.width = static_cast<std::uint32_t>(width),
                                .height = static_cast<std::uint32_t>(height),
                                .kind = tavik::testing::PageKind::Bilevel};
  page.pixel = [](std::uint32_t x, std::uint32_t y) {
    return (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
  };
  return tavik::testing::WriteTiff(argv[2], {page}) ? 0 : Fail("cannot write the page");
}

// The checkerboard page shown one page pixel on each screen pixel: a PW x PH
// rectangle of pure black and white pixels, each unlike its neighbours.
int Checked(char** argv) {
  QImage shot(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull()) return Fail("cannot read the screenshot");
  const QImage view = shot.copy(
      QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])));
  const int pageWidth = std::atoi(argv[7]);
  const int pageHeight = std::atoi(argv[8]);
  auto black = [&](int x, int y) { return qGray(view.pixel(x, y)) < 16; };
  auto white = [&](int x, int y) { return qGray(view.pixel(x, y)) > 239; };
  // The page's rows and columns are those where black is a third or more of the pixels.
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < view.height(); ++y) {
    int count = 0;
    for (int x = 0; x < view.width(); ++x) count += black(x, y) ? 1 : 0;
    if (count * 3 >= pageWidth && count > 8) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  for (int x = 0; x < view.width(); ++x) {
    int count = 0;
    for (int y = 0; y < view.height(); ++y) count += black(x, y) ? 1 : 0;
    if (count * 3 >= pageHeight && count > 8) {
      if (left < 0) left = x;
      right = x;
    }
  }
  if (top < 0 || left < 0) return Fail("no checkerboard is shown (the page is blurred)");
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  long checked = 0, wrong = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ++checked;
      const bool b = black(x, y);
      const bool ok = (b || white(x, y)) && (x == right || black(x + 1, y) != b) &&
                      (y == bottom || black(x, y + 1) != b);
      wrong += ok ? 0 : 1;
    }
  }
  std::printf("checkerboard %dx%d at %d,%d: %ld of %ld pixels wrong\n", width, height, left, top,
              wrong, checked);
  if (width != pageWidth || height != pageHeight)
    return Fail("the page is shown " + std::to_string(width) + "x" + std::to_string(height) +
                ", not " + std::to_string(pageWidth) + "x" + std::to_string(pageHeight));
  return wrong == 0 ? 0 : Fail("pixels are doubled or blurred");
}

// A numbered page: a red start stripe, then one stripe for each bit of the
// page's number, highest first: blue for 1, green for 0. Ten bits: up to 1023.
constexpr int kNumberBits = 10;
constexpr std::uint32_t kStripe = 10;  // page pixels
constexpr QRgb kStart = 0xFFFF0000u;
constexpr QRgb kOne = 0xFF0000FFu;
constexpr QRgb kZero = 0xFF00FF00u;

int WriteNumbered(int argc, char** argv) {
  const long count = std::atol(argv[3]);
  const long first = argc > 4 ? std::atol(argv[4]) : 1;
  if (count < 1 || first < 0 || first + count - 1 >= (1L << kNumberBits))
    return Fail("numbers must lie between 0 and 1023");
  std::vector<tavik::testing::PageSpec> pages;
  for (long number = first; number < first + count; ++number) {
    tavik::testing::PageSpec page{.width = kStripe * (kNumberBits + 1), .height = 50};
    page.compression = 5;  // LZW: a thousand pages stay small
    page.pixel = [number](std::uint32_t x, std::uint32_t) {
      const std::uint32_t stripe = x / kStripe;
      if (stripe == 0) return kStart;
      const int bit = kNumberBits - static_cast<int>(stripe);
      return (number >> bit) & 1 ? kOne : kZero;
    };
    pages.push_back(page);
  }
  return tavik::testing::WriteTiff(argv[2], pages) ? 0 : Fail("cannot write the pages");
}

// Reads the stripes along the window's middle row.
int Number(char** argv) {
  QImage shot(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull()) return Fail("cannot read the screenshot");
  const QImage view = shot.copy(
      QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])));
  const int y = view.height() / 2;
  auto close = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
  };
  auto onPage = [&](int x) {
    const QRgb c = view.pixel(x, y);
    return close(c, kStart) || close(c, kOne) || close(c, kZero);
  };
  int left = 0;
  while (left < view.width() && !close(view.pixel(left, y), kStart)) ++left;
  if (left == view.width()) return Fail("no numbered page is shown");
  // The last stripe's far edge (stripes meet in blended colours when scaled).
  int right = view.width() - 1;
  while (right > left && !onPage(right)) --right;
  const double stripe = double(right - left + 1) / (kNumberBits + 1);
  long number = 0;
  for (int bit = 1; bit <= kNumberBits; ++bit) {
    const int x = left + static_cast<int>((bit + 0.5) * stripe);
    const QRgb c = view.pixel(x, y);
    if (!close(c, kOne) && !close(c, kZero))
      return Fail("the stripe at " + std::to_string(x) + "," + std::to_string(y) +
                  " is neither 0 nor 1");
    number = number * 2 + (close(c, kOne) ? 1 : 0);
  }
  std::printf("number=%ld\n", number);
  return 0;
}

// The fax page: its pixels twice as tall as wide (204 dpi across, 98 dpi
// down), drawn in inches so that shown at its true proportions the circle is
// round. A band along the page's edges shows where the white page lies on the
// white client area.
constexpr float kFaxXDpi = 204.0f;
constexpr float kFaxYDpi = 98.0f;
constexpr double kFaxBand = 0.12;  // inches: the frame's and the circle's strokes

int WriteFax(char** argv) {
  tavik::testing::PageSpec page{.width = 1728,
                                .height = 1100,
                                .kind = tavik::testing::PageKind::Bilevel,
                                .xDpi = kFaxXDpi,
                                .yDpi = kFaxYDpi,
                                .compression = 3,     // CCITT Group 3
                                .group3Options = 4};  // fill bits, as fax machines write
  const double width = page.width / double(kFaxXDpi);
  const double height = page.height / double(kFaxYDpi);
  page.pixel = [width, height](std::uint32_t px, std::uint32_t py) {
    // The pixel's centre, in inches from the page's top-left corner.
    const double x = (px + 0.5) / kFaxXDpi;
    const double y = (py + 0.5) / kFaxYDpi;
    const bool frame =
        x < kFaxBand || y < kFaxBand || x > width - kFaxBand || y > height - kFaxBand;
    const double radius = width / 3;
    const double fromCentre = std::hypot(x - width / 2, y - height / 2);
    const bool circle = std::abs(fromCentre - radius) < kFaxBand / 2;
    return frame || circle ? 0xFF000000u : 0xFFFFFFFFu;
  };
  return tavik::testing::WriteTiff(argv[2], {page}) ? 0 : Fail("cannot write the fax page");
}

// The fax page on a screenshot: the dark pixels, in 8-connected pieces; the
// page's frame is the piece with the largest box, its circle the largest piece
// inside that box. The toolbar's pieces are far smaller than either.
int Shape(char** argv) {
  QImage shot(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull()) return Fail("cannot read the screenshot");
  const QImage view = shot.copy(
      QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])));
  const int w = view.width();
  const int h = view.height();
  auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::vector<bool> dark(at(0, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dark[at(x, y)] = qGray(view.pixel(x, y)) < 128;
  std::vector<QRect> pieces;
  std::vector<QPoint> todo;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      if (!dark[at(x0, y0)]) continue;
      dark[at(x0, y0)] = false;
      QRect box(x0, y0, 1, 1);
      todo.assign(1, QPoint(x0, y0));
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        box |= QRect(p, QSize(1, 1));
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x() + dx;
            const int y = p.y() + dy;
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            if (!dark[at(x, y)]) continue;
            dark[at(x, y)] = false;
            todo.emplace_back(x, y);
          }
      }
      pieces.push_back(box);
    }
  }
  auto area = [](const QRect& r) { return r.width() * r.height(); };
  auto largest = [&](auto keep) {
    const QRect* best = nullptr;
    for (const QRect& piece : pieces)
      if (keep(piece) && (best == nullptr || area(piece) > area(*best))) best = &piece;
    return best;
  };
  const QRect* frame = largest([](const QRect&) { return true; });
  if (frame == nullptr) return Fail("no page is shown");
  const QRect inside = frame->adjusted(1, 1, -1, -1);
  const QRect* circle =
      largest([&](const QRect& piece) { return &piece != frame && inside.contains(piece); });
  if (circle == nullptr) return Fail("no circle inside the page");
  std::printf("page_w=%d\npage_h=%d\ncircle_w=%d\ncircle_h=%d\n", frame->width(), frame->height(),
              circle->width(), circle->height());
  return 0;
}

int PrintClipboard(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  std::printf("%s\n", QApplication::clipboard()->text().toUtf8().constData());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "sample") == 0) return WriteSample(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "buttons") == 0) return PrintButtons(argc, argv);
  if (argc == 9 && std::strcmp(argv[1], "expect") == 0) return Expect(argv);
  if (argc == 7 && std::strcmp(argv[1], "where") == 0) return Where(argv);
  if (argc == 5 && std::strcmp(argv[1], "checker") == 0) return WriteChecker(argv);
  if (argc == 9 && std::strcmp(argv[1], "checked") == 0) return Checked(argv);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "numbered") == 0)
    return WriteNumbered(argc, argv);
  if (argc == 7 && std::strcmp(argv[1], "number") == 0) return Number(argv);
  if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) return PrintClipboard(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "fax") == 0) return WriteFax(argv);
  if (argc == 7 && std::strcmp(argv[1], "shape") == 0) return Shape(argv);
  return Fail(
      "usage: sample OUT | buttons FILE | expect SHOT X Y W H PAGE STATE | where SHOT X Y W H | "
      "checker OUT W H | checked SHOT X Y W H PW PH | numbered OUT COUNT [FIRST] | "
      "number SHOT X Y W H | clipboard | fax OUT | shape SHOT X Y W H");
}
