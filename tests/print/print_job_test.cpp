// Pages painted band by band where the placement puts them, turned as the user
// turned them, and print files holding the chosen pages in order; a job that is
// cancelled stops, one that cannot read its file says which.
#include "shell/print/print_job.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "shell/print/page_painter.h"
#include "tests/support/fax_file.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

constexpr double kA4Width = 210.0 / 25.4;
constexpr double kA4Height = 297.0 / 25.4;
constexpr double kDpi = 150.0;

const std::string& FaxFile() {
  static const std::string path = [] {
    const std::string p = testing::TempPath("fax.tif");
    EXPECT_TRUE(testing::WriteFaxFile(p));
    return p;
  }();
  return path;
}

bool Dark(const QImage& paper, double xInches, double yInches) {
  return qGray(paper.pixel(static_cast<int>(xInches * kDpi), static_cast<int>(yInches * kDpi))) <
         128;
}

// Paints page 1 of the fax with `turns` on a sheet of `paper` at kDpi; counts the bands.
QImage Print(const PaperArea& paper, int turns, PagePlacement* placement, int* bands) {
  auto image = Image::Create(&OpenImageFile);
  EXPECT_EQ(image->Open(FaxFile()), Status::Ok);
  EXPECT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 0), Status::Ok);
  FrameInfo info;
  EXPECT_EQ(image->GetFrameInfo(&info), Status::Ok);
  *placement = PlacePage({info.width, info.height, info.xDpi, info.yDpi, turns}, paper,
                         PrintScaling::ShrinkToFit);
  QImage sheet(static_cast<int>(std::lround(paper.width * kDpi)),
               static_cast<int>(std::lround(paper.height * kDpi)), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  *bands = 0;
  EXPECT_TRUE(PaintPage(painter, *image, *placement, kDpi, [bands](double) {
    ++*bands;
    return true;
  }));
  return sheet;
}

TEST(PagePainter, TheDiscComesOutRoundAtItsTrueSizeAcrossTheBands) {
  const PaperArea a4{kA4Width, kA4Height, 0.0, 0.0, kA4Width, kA4Height};
  PagePlacement placement;
  int bands = 0;
  const QImage sheet = Print(a4, 0, &placement, &bands);
  EXPECT_GE(bands, 2);  // the page is taller than one band at this resolution
  // The disc: below the squares, its bounding box.
  int left = sheet.width(), right = -1, top = sheet.height(), bottom = -1;
  for (int y = static_cast<int>(1.5 * kDpi); y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      if (qGray(sheet.pixel(x, y)) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0);
  const double want = testing::kFaxDiscInches * placement.scale * kDpi;
  EXPECT_NEAR(right - left + 1, want, 2.0);
  EXPECT_NEAR(bottom - top + 1, want, 2.0);
  EXPECT_NEAR((left + right + 1) / 2.0, kA4Width / 2 * kDpi, 2.0);
  EXPECT_NEAR((top + bottom + 1) / 2.0, kA4Height / 2 * kDpi, 2.0);
  // No seam where one band meets the next: the disc's middle column is dark throughout.
  const int middle = (left + right) / 2;
  for (int y = top + 2; y < bottom - 1; ++y)
    ASSERT_LT(qGray(sheet.pixel(middle, y)), 128) << "row " << y;
}

TEST(PagePainter, ThePageIsPrintedAsTheUserTurnedIt) {
  // On paper lying across, the fax turned a quarter clockwise fits as it is:
  // its squares, at its top left, come to the printed page's top right.
  const PaperArea across{kA4Height, kA4Width, 0.0, 0.0, kA4Height, kA4Width};
  PagePlacement placement;
  int bands = 0;
  const QImage sheet = Print(across, 1, &placement, &bands);
  ASSERT_EQ(placement.turns, 1);
  const double s = placement.scale;
  const double square = 0.5 + testing::kFaxSquareInches / 2;  // first square's centre, upright
  EXPECT_TRUE(
      Dark(sheet, placement.left + placement.width - square * s, placement.top + square * s));
  EXPECT_FALSE(Dark(sheet, placement.left + square * s, placement.top + square * s));
}

TEST(PagePainter, BandsOfBlackAndWhiteGoOutAsBitmaps) {
  Framebuffer band(19, 3);
  band.row(1)[3] = 0xFF000000u;
  band.row(2)[18] = 0xFF000000u;
  const QImage bits = BandImage(band);
  ASSERT_EQ(bits.format(), QImage::Format_Mono);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 19; ++x) EXPECT_EQ(bits.pixel(x, y), band.pixel(x, y)) << x << "," << y;
  }
  band.row(0)[0] = 0xFF808080u;  // one grey pixel: the band stays as it is
  const QImage grey = BandImage(band);
  EXPECT_EQ(grey.format(), QImage::Format_RGB32);
  EXPECT_EQ(grey.pixel(0, 0), 0xFF808080u);
  EXPECT_EQ(grey.pixel(3, 1), 0xFF000000u);
}

// The pages of a PDF Qt wrote, by their dictionaries.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(QString::fromLatin1(file.readAll())
                              .count(QRegularExpression(QStringLiteral("/Type /Page\\b(?!s)"))));
}

PaperSetup A4Setup() {
  return {QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), 50};
}

TEST(PrintJob, WritesTheChosenPagesAndStopsWhenCancelled) {
  PrintJob job;
  job.path = FaxFile();
  job.opener = &OpenImageFile;
  const QString pdf = QString::fromStdString(testing::TempPath("job.pdf"));
  const struct {
    const char* name;
    std::vector<PrintJob::Span> spans;
    std::uint32_t pages;
  } rows[] = {
      {"every page", {}, 3},
      {"a range, then the first page again", {{1, 2}, {0, 0}}, 3},
      {"a range running past the end", {{2, 9}}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    job.pages = row.spans;
    double last = -1.0;
    bool ordered = true;
    const PrintOutcome outcome = WritePrintFile(
        job, A4Setup(), pdf, QStringLiteral("fax"), [&](double done, std::uint32_t total) {
          ordered = ordered && done >= last && done <= total && total == row.pages;
          last = done;
          return true;
        });
    EXPECT_EQ(outcome.end, PrintOutcome::End::Written);
    EXPECT_EQ(outcome.pages, row.pages);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, row.pages);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(row.pages));
  }

  job.pages = {};
  const PrintOutcome cancelled =
      WritePrintFile(job, A4Setup(), pdf, QStringLiteral("fax"),
                     [](double done, std::uint32_t) { return done < 1.5; });
  EXPECT_EQ(cancelled.end, PrintOutcome::End::Cancelled);
  EXPECT_EQ(cancelled.pages, 1u);
}

TEST(PrintJob, SaysWhyNothingCouldBeWritten) {
  PrintJob job;
  job.opener = &OpenImageFile;
  const QString pdf = QString::fromStdString(testing::TempPath("none.pdf"));
  job.path = testing::TempPath("missing.tif");
  PrintOutcome outcome = WritePrintFile(job, A4Setup(), pdf, {}, {});
  EXPECT_EQ(outcome.end, PrintOutcome::End::Failed);
  EXPECT_NE(outcome.message.find(job.path), std::string::npos) << outcome.message;

  job.path = FaxFile();
  job.pages = {{5, 7}};
  outcome = WritePrintFile(job, A4Setup(), pdf, {}, {});
  EXPECT_EQ(outcome.end, PrintOutcome::End::Failed);
  EXPECT_NE(outcome.message.find("no page"), std::string::npos) << outcome.message;
}

}  // namespace
}  // namespace tavik
