// The pictures in the Qt resource system: the toolbar strip and the icons.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <algorithm>

#include "res/icon_resource.h"
#include "res/resource_ids.h"
#include "res/toolbar_resource.h"

namespace {

// Bit depth and colour type from a PNG's header chunk, which always comes first.
struct PngHeader {
  // Both fields start at -1, so a file that cannot be opened or lacks an IHDR chunk gives a header
  // that fails the 8-bit and colour-type checks below.
  int bitDepth = -1;
  int colourType = -1;
};

// Reads the first 26 bytes: the 8-byte PNG signature, the 4-byte chunk length, the type "IHDR" at
// offset 12, then width and height up to offset 24, with bit depth at byte 24 and colour type at
// byte 25.
PngHeader ReadPngHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(26);
  if (head.size() < 26 || head.mid(12, 4) != "IHDR") return {};
  // The casts through unsigned char keep bytes above 127 from turning negative when widened to
  // int.
  return {static_cast<unsigned char>(head[24]), static_cast<unsigned char>(head[25])};
}

constexpr int kRgba = 6;  // PNG colour type: truecolour with alpha

// True when the image uses its alpha channel: some pixels fully transparent,
// some fully opaque.
bool UsesAlpha(const QImage& image) {
  // Both flags are needed: a wholly opaque or wholly transparent image returns false, and pixels
  // with partial alpha count toward neither.
  bool clear = false;
  bool opaque = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(image.pixel(x, y));
      clear = clear || a == 0;
      opaque = opaque || a == 255;
    }
  }
  return clear && opaque;
}

TEST(Pictures, ToolbarStripHoldsOneImagePerButton) {
  const auto* bar = LoadToolbarResource(IDR_MAINFRAME);
  ASSERT_NE(bar, nullptr);
  const QString path =
      QString::fromUtf8(bar->bitmap.data(), static_cast<qsizetype>(bar->bitmap.size()));
  const QImage strip(path);
  ASSERT_FALSE(strip.isNull()) << path.toStdString();

  // Separators are id 0 and have no cell in the strip, so only non-zero ids are counted; six
  // buttons of 16 pixels give the 96 checked below.
  const auto buttons =
      std::count_if(bar->items.begin(), bar->items.end(), [](unsigned id) { return id != 0; });
  // The first check ties the strip to the toolbar's layout; the next pins its absolute size.
  EXPECT_EQ(strip.size(), QSize(bar->imageWidth * static_cast<int>(buttons), bar->imageHeight));
  EXPECT_EQ(strip.size(), QSize(96, 15));

  const PngHeader header = ReadPngHeader(path);
  EXPECT_EQ(header.bitDepth, 8);
  EXPECT_EQ(header.colourType, kRgba);

  // Every button's cell has a picture on a transparent ground.
  for (int i = 0; i < buttons; ++i) {
    SCOPED_TRACE(i);
    // Cell i starts at i times imageWidth and spans the full height.
    EXPECT_TRUE(UsesAlpha(strip.copy(i * bar->imageWidth, 0, bar->imageWidth, bar->imageHeight)));
  }
}

struct IconGroup {
  unsigned id;
  const char* files;
};

const int kIconSizes[] = {256, 48, 32, 24, 16};

TEST(Pictures, IconGroupsHoldEverySizeWithAlpha) {
  // The files name builds each picture's path, e.g. ":/tavik/icons/app-32.png".
  for (const IconGroup group :
       {IconGroup{IDR_MAINFRAME, "app"}, IconGroup{IDI_DOCUMENT, "document"}}) {
    SCOPED_TRACE(group.files);
    const QIcon icon = LoadIconResource(group.id);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : kIconSizes) {
      SCOPED_TRACE(size);
      EXPECT_TRUE(sizes.contains(QSize(size, size)));
      const QString path = QStringLiteral(":/tavik/icons/%1-%2.png").arg(group.files).arg(size);
      const QImage image(path);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.size(), QSize(size, size));
      EXPECT_TRUE(UsesAlpha(image));
      const PngHeader header = ReadPngHeader(path);
      EXPECT_EQ(header.bitDepth, 8);
      EXPECT_EQ(header.colourType, kRgba);
    }
    // With every listed size found, an equal count means the icon offers no extra sizes.
    EXPECT_EQ(sizes.size(), static_cast<qsizetype>(std::size(kIconSizes)));
  }
}

TEST(Pictures, ApplicationAndDocumentIconsShowTheSamePictures) {
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    const QImage app(QStringLiteral(":/tavik/icons/app-%1.png").arg(size));
    const QImage document(QStringLiteral(":/tavik/icons/document-%1.png").arg(size));
    ASSERT_FALSE(app.isNull());
    // QImage equality compares size, format and pixels, not the file names.
    EXPECT_EQ(app, document);
  }
}

TEST(Pictures, UnknownIconIdGivesNullIcon) {
  EXPECT_TRUE(LoadIconResource(0).isNull());
  // An id that names a dialog, not an icon, must still give a null icon.
  EXPECT_TRUE(LoadIconResource(IDD_ABOUTBOX).isNull());
}

}  // namespace
