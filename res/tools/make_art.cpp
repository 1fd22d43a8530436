// Draws the application's pictures: the toolbar strip and the application and
// document icons. Run by hand when the art changes; the PNGs it writes are
// committed, so the build never runs it.
//
//   tavik_make_art RES_DIR   writes RES_DIR/toolbar.png and RES_DIR/icons/*.png
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
constexpr int kButtonCount = 6;
constexpr std::array kIconSizes{256, 48, 32, 24, 16};

QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// ---- Toolbar -------------------------------------------------------------
// Each button is drawn in its own 16 x 15 cell, with the cell's top-left corner
// at the painter's origin.

void GreenDisc(QPainter& p) {
  const QPointF centre(8.0, 7.5);
  QRadialGradient fill(QPointF(6.0, 5.0), 8.5);
  fill.setColorAt(0.0, QColor(0xb8, 0xf0, 0xa8));
  fill.setColorAt(0.45, QColor(0x3c, 0xb0, 0x34));
  fill.setColorAt(1.0, QColor(0x1a, 0x70, 0x18));
  p.setBrush(fill);
  p.setPen(QPen(QColor(0x12, 0x55, 0x10), 0.9));
  p.drawEllipse(centre, 6.8, 6.8);
}

// A glyph for "towards the start": a bar on the left and `arrows` triangles
// pointing at it. The end-ward glyphs are its mirror image.
QPainterPath StartGlyph(int arrows) {
  QPainterPath path;
  const double top = 4.0;
  const double bottom = 11.0;
  const double mid = 7.5;
  const double arrowWidth = arrows == 2 ? 3.5 : 4.5;
  const double barWidth = 1.5;
  const double gap = 0.5;
  const double span = barWidth + gap + arrows * arrowWidth;
  double x = 8.0 - span / 2.0;
  path.addRect(QRectF(x, top, barWidth, bottom - top));
  x += barWidth + gap;
  for (int i = 0; i < arrows; ++i) {
    path.addPolygon(QPolygonF{{x, mid}, {x + arrowWidth, top}, {x + arrowWidth, bottom}});
    path.closeSubpath();
    x += arrowWidth;
  }
  return path;
}

void NavigationButton(QPainter& p, int arrows, bool towardsEnd) {
  GreenDisc(p);
  QPainterPath glyph = StartGlyph(arrows);
  if (towardsEnd) glyph = QTransform(-1, 0, 0, 1, kButtonWidth, 0).map(glyph);
  glyph.setFillRule(Qt::WindingFill);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(glyph);
}

void Magnifier(QPainter& p, bool plus) {
  const QPointF lens(6.5, 6.5);
  const double radius = 4.6;
  // Handle first, so the rim covers its inner end.
  p.setPen(QPen(QColor(0x4a, 0x34, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.9, 9.9), QPointF(13.6, 13.4));
  QLinearGradient glass(QPointF(3.0, 2.0), QPointF(10.0, 11.0));
  glass.setColorAt(0.0, QColor(0xf4, 0xfa, 0xff));
  glass.setColorAt(1.0, QColor(0xa0, 0xc8, 0xec));
  p.setBrush(glass);
  p.setPen(QPen(QColor(0x38, 0x40, 0x4c), 1.4));
  p.drawEllipse(lens, radius, radius);
  // The sign sits on whole pixels so that it stays crisp at this size.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x10, 0x30, 0x78));
  p.drawRect(QRectF(4.0, 6.0, 5.0, 1.0));
  if (plus) p.drawRect(QRectF(6.0, 4.0, 1.0, 5.0));
}

QImage Toolbar() {
  QImage strip = Transparent(kButtonWidth * kButtonCount, kButtonHeight);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  auto cell = [&p](int index) {
    p.resetTransform();
    p.translate(index * kButtonWidth, 0);
  };
  cell(0);  // First
  NavigationButton(p, 2, false);
  cell(1);  // Previous
  NavigationButton(p, 1, false);
  cell(2);  // Next
  NavigationButton(p, 1, true);
  cell(3);  // Last
  NavigationButton(p, 2, true);
  cell(4);  // Zoom In
  Magnifier(p, true);
  cell(5);  // Zoom Out
  Magnifier(p, false);
  return strip;
}

// ---- Icons ---------------------------------------------------------------
// A stack of pages, the front one showing a picture, with a green "next page"
// badge: a viewer that pages through a multi-page image. Drawn on a 256-unit
// grid; edges lie on multiples of 16 so that the 16, 32 and 48 pixel sizes get
// sharp sheet edges.

class IconPainter {
 public:
  explicit IconPainter(int size) : image_(Transparent(size, size)), p_(&image_), size_(size) {
    p_.setRenderHint(QPainter::Antialiasing);
    p_.scale(size / 256.0, size / 256.0);
  }

  QImage Finish() {
    p_.end();
    return image_;
  }

  // One logical unit of a line, never thinner than one device pixel.
  double Thick(double units) const { return std::max(units, 256.0 / size_); }

  void Sheet(const QRectF& r, const QColor& paper, bool fold) {
    const double border = Thick(4.0);
    const double corner = fold ? 40.0 : 0.0;
    QPainterPath outline;
    outline.moveTo(r.left(), r.top());
    outline.lineTo(r.right() - corner, r.top());
    outline.lineTo(r.right(), r.top() + corner);
    outline.lineTo(r.right(), r.bottom());
    outline.lineTo(r.left(), r.bottom());
    outline.closeSubpath();
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(0x5a, 0x64, 0x70));
    p_.drawPath(outline);
    p_.setBrush(paper);
    p_.drawPath(
        QTransform()
            .translate(r.center().x(), r.center().y())
            .scale((r.width() - 2 * border) / r.width(), (r.height() - 2 * border) / r.height())
            .translate(-r.center().x(), -r.center().y())
            .map(outline));
    if (fold) {
      QPolygonF flap{{r.right() - corner, r.top()},
                     {r.right() - corner, r.top() + corner},
                     {r.right(), r.top() + corner}};
      p_.setBrush(QColor(0xc8, 0xd0, 0xd8));
      p_.setPen(
          QPen(QColor(0x5a, 0x64, 0x70), Thick(4.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p_.drawPolygon(flap);
    }
  }

  void Picture(const QRectF& r) {
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(0x3a, 0x8c, 0xe0));
    sky.setColorAt(1.0, QColor(0xb4, 0xdc, 0xff));
    p_.setPen(Qt::NoPen);
    p_.setBrush(sky);
    p_.drawRect(r);
    p_.save();
    p_.setClipRect(r);
    p_.setBrush(QColor(0xff, 0xd2, 0x3c));
    p_.drawEllipse(QPointF(r.left() + r.width() * 0.28, r.top() + r.height() * 0.32),
                   r.width() * 0.12, r.width() * 0.12);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.top() + r.height() * 0.70);
    hills.quadTo(r.left() + r.width() * 0.30, r.top() + r.height() * 0.40,
                 r.left() + r.width() * 0.60, r.top() + r.height() * 0.68);
    hills.quadTo(r.left() + r.width() * 0.80, r.top() + r.height() * 0.52, r.right(),
                 r.top() + r.height() * 0.62);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p_.setBrush(QColor(0x3e, 0x9a, 0x3a));
    p_.drawPath(hills);
    p_.restore();
  }

  void TextLines(double left, double right, std::initializer_list<double> rows) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(0xa8, 0xb0, 0xb8));
    for (double y : rows) p_.drawRect(QRectF(left, y, right - left, 8.0));
  }

  void Badge(const QPointF& centre, double radius) {
    QRadialGradient fill(centre - QPointF(radius * 0.3, radius * 0.35), radius * 1.25);
    fill.setColorAt(0.0, QColor(0xb8, 0xf0, 0xa8));
    fill.setColorAt(0.45, QColor(0x3c, 0xb0, 0x34));
    fill.setColorAt(1.0, QColor(0x1a, 0x70, 0x18));
    p_.setBrush(fill);
    p_.setPen(QPen(QColor(0x12, 0x55, 0x10), Thick(5.0)));
    p_.drawEllipse(centre, radius, radius);
    // "Next page": a triangle against a bar.
    const double h = radius * 0.5;
    const double tip = centre.x() + radius * 0.30;
    QPainterPath glyph;
    glyph.addPolygon(QPolygonF{
        {tip - h * 1.2, centre.y() - h}, {tip, centre.y()}, {tip - h * 1.2, centre.y() + h}});
    glyph.closeSubpath();
    glyph.addRect(QRectF(tip + radius * 0.06, centre.y() - h, radius * 0.2, 2 * h));
    glyph.translate(-radius * 0.05, 0);
    p_.setPen(Qt::NoPen);
    p_.setBrush(Qt::white);
    p_.drawPath(glyph);
  }

 private:
  QImage image_;
  QPainter p_;
  int size_;
};

QImage Icon(int size) {
  IconPainter icon(size);
  if (size >= 32) {
    icon.Sheet(QRectF(96, 16, 144, 176), QColor(0xe4, 0xe8, 0xec), false);
    icon.Sheet(QRectF(64, 32, 144, 192), QColor(0xf0, 0xf2, 0xf4), false);
    icon.Sheet(QRectF(32, 48, 144, 192), Qt::white, true);
    icon.Picture(QRectF(56, 96, 96, 80));
  } else {
    // Below 32 pixels three sheets merge into one dark block: two, set further
    // apart, still read as a stack.
    icon.Sheet(QRectF(96, 16, 144, 176), QColor(0xe4, 0xe8, 0xec), false);
    icon.Sheet(QRectF(32, 48, 160, 192), Qt::white, false);
    icon.Picture(QRectF(64, 80, 96, 96));
  }
  if (size >= 48) icon.TextLines(56, 152, {192, 208, 224});
  icon.Badge(QPointF(196, 196), size >= 32 ? 48 : 56);
  return icon.Finish();
}

bool Save(const QImage& image, const QString& path) {
  // Straight (not premultiplied) alpha: the PNG is stored as 8-bit RGBA.
  if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
    QTextStream(stdout) << "wrote " << path << '\n';
    return true;
  }
  QTextStream(stderr) << "cannot write " << path << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tavik_make_art RES_DIR\n", stderr);
    return 2;
  }
  const QDir res(QString::fromLocal8Bit(argv[1]));
  if (!res.mkpath("icons")) {
    QTextStream(stderr) << "cannot create " << res.filePath("icons") << '\n';
    return 1;
  }
  bool ok = Save(Toolbar(), res.filePath("toolbar.png"));
  for (int size : kIconSizes) {
    // The application and document icon groups show the same picture.
    const QImage icon = Icon(size);
    ok = Save(icon, res.filePath(QString("icons/app-%1.png").arg(size))) && ok;
    ok = Save(icon, res.filePath(QString("icons/document-%1.png").arg(size))) && ok;
  }
  return ok ? 0 : 1;
}
