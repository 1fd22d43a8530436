// PNG, JPEG, BMP, GIF, WebP and ICO files through the Qt codec, as Image::Open
// sees them once the codec is registered: frame dimensions and counts, sizes,
// resolutions and the pixels drawn at 100%.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/view_driver.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "platform/image/frame_dimension.h"
#include "platform/image/image.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "platform/raster/framebuffer.h"
#include "platform/window/sim_window.h"
#include "tests/formats/gif_writer.h"
#include "tests/formats/qt_test_files.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::TempPath;

constexpr Argb kRed = 0xFFFF0000u;
constexpr Argb kGreen = 0xFF00FF00u;
constexpr Argb kBlue = 0xFF0000FFu;
constexpr Argb kYellow = 0xFFFFFF00u;

class QtFormats : public ::testing::Test {};

// 32 x 16 pixels in four flat quadrants: red, green / blue, yellow.
QImage Quadrants() {
  QImage image(32, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      image.setPixel(x, y, y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kYellow));
  return image;
}

struct Opened {
  std::unique_ptr<Image> image = Image::Create(CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
  Status status = Status::Ok;
};

Opened OpenFile(const std::string& path) {
  Opened opened;
  opened.status = opened.image->Open(path);
  return opened;
}

std::vector<FrameDimensionId> DimensionsOf(const Image& image) {
  std::uint32_t count = 0;
  EXPECT_EQ(image.GetFrameDimensionsCount(&count), Status::Ok);
  std::vector<FrameDimensionId> ids(count);
  if (count > 0) {
    EXPECT_EQ(image.GetFrameDimensionsList(ids.data(), count), Status::Ok);
  }
  return ids;
}

FrameInfo FactsOf(const Image& image) {
  FrameInfo f;
  EXPECT_EQ(image.GetFrameInfo(&f), Status::Ok);
  return f;
}

// The active frame drawn at 100% at the origin of a white framebuffer its size.
Framebuffer DrawnAt100(Image& image) {
  const FrameInfo f = FactsOf(image);
  Framebuffer target(static_cast<std::int32_t>(f.width), static_cast<std::int32_t>(f.height));
  EXPECT_EQ(image.DrawScaled(target, 0, 0, target.width(), target.height()), Status::Ok);
  return target;
}

int ChannelDistance(Argb a, Argb b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24}) {
    const int d =
        std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    worst = std::max(worst, d);
  }
  return worst;
}

struct StillCase {
  const char* format;
  const char* fileName;  // deliberately not always the format's own extension
  int quality;           // -1: the writer's default
  double xDpi, yDpi;     // written into the file; 0: none written
  float expectXDpi, expectYDpi;
  int tolerance;  // per channel, for lossy formats
};

// Formats that store a resolution get an unequal pair (as a fax page has), so an
// axis swap or a lost axis shows; WebP and ICO store none and read as 72 dpi.
const StillCase kStillCases[] = {
    {"png", "quadrants.png", -1, 200.0, 100.0, 200.0f, 100.0f, 0},
    {"jpeg", "quadrants.jpg", 100, 300.0, 150.0, 300.0f, 150.0f, 12},
    {"bmp", "quadrants.bmp", -1, 150.0, 75.0, 150.0f, 75.0f, 0},
    {"webp", "quadrants.webp", 100, 0.0, 0.0, 72.0f, 72.0f, 0},
    {"ico", "quadrants.ico", -1, 0.0, 0.0, 72.0f, 72.0f, 0},
};

TEST_F(QtFormats, StillImageHasOnePageWithItsSizeResolutionAndPixels) {
  for (const StillCase& c : kStillCases) {
    SCOPED_TRACE(c.format);
    QImage source = Quadrants();
    if (c.xDpi > 0) {
      source.setDotsPerMeterX(testing::DotsPerMetre(c.xDpi));
      source.setDotsPerMeterY(testing::DotsPerMetre(c.yDpi));
    }
    const std::string path = TempPath(c.fileName);
    ASSERT_TRUE(testing::WriteQtImage(path, source, c.format, c.quality));

    Opened file = OpenFile(path);
    ASSERT_EQ(file.status, Status::Ok);
    const auto dims = DimensionsOf(*file.image);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0], kFrameDimensionPage);
    std::uint32_t pages = 0;
    EXPECT_EQ(file.image->GetFrameCount(kFrameDimensionPage, &pages), Status::Ok);
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(file.image->GetFrameCount(kFrameDimensionTime, &pages), Status::InvalidParameter);

    const FrameInfo f = FactsOf(*file.image);
    EXPECT_EQ(f.width, 32u);
    EXPECT_EQ(f.height, 16u);
    EXPECT_FLOAT_EQ(f.xDpi, c.expectXDpi);
    EXPECT_FLOAT_EQ(f.yDpi, c.expectYDpi);

    const Framebuffer drawn = DrawnAt100(*file.image);
    // Quadrant centres, away from the edges a lossy coder blurs.
    const struct {
      int x, y;
      Argb colour;
    } probes[] = {{8, 4, kRed}, {24, 4, kGreen}, {8, 12, kBlue}, {24, 12, kYellow}};
    for (const auto& p : probes)
      EXPECT_LE(ChannelDistance(drawn.pixel(p.x, p.y), p.colour), c.tolerance)
          << "at " << p.x << "," << p.y << ": " << std::hex << drawn.pixel(p.x, p.y);
    if (c.tolerance == 0) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(drawn.pixel(x, y), source.pixel(x, y));
    }
    EXPECT_FALSE(file.image->TakeProblem().has_value());
  }
}

// A JPEG whose EXIF Orientation is 6 (turned a quarter clockwise to be shown)
// is shown upright: its size and resolutions swap, and the quadrants turn.
TEST_F(QtFormats, JpegWithExifOrientationIsShownTurned) {
  QImage source = Quadrants();
  source.setDotsPerMeterX(testing::DotsPerMetre(300.0));
  source.setDotsPerMeterY(testing::DotsPerMetre(150.0));
  const std::string path = TempPath("turned.jpg");
  const QByteArray bytes = testing::WithExifOrientation(testing::EncodeQtImage(source, "jpeg"), 6);
  ASSERT_TRUE(testing::WriteFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const FrameInfo f = FactsOf(*file.image);
  EXPECT_EQ(f.width, 16u);
  EXPECT_EQ(f.height, 32u);
  EXPECT_FLOAT_EQ(f.xDpi, 150.0f);
  EXPECT_FLOAT_EQ(f.yDpi, 300.0f);
  const Framebuffer drawn = DrawnAt100(*file.image);
  // Stored top-left (red) goes to the top right, bottom-left (blue) to the top left.
  const struct {
    int x, y;
    Argb colour;
  } probes[] = {{4, 8, kBlue}, {12, 8, kRed}, {4, 24, kYellow}, {12, 24, kGreen}};
  for (const auto& p : probes)
    EXPECT_LE(ChannelDistance(drawn.pixel(p.x, p.y), p.colour), 40)
        << "at " << p.x << "," << p.y << ": " << std::hex << drawn.pixel(p.x, p.y);
  EXPECT_FALSE(file.image->TakeProblem().has_value());
}

TEST_F(QtFormats, TranslucentPngPixelsBlendOverWhatIsThere) {
  QImage source(2, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, 0x80FF0000u);  // half-covering red
  source.setPixel(1, 0, 0x00000000u);  // fully transparent
  const std::string path = TempPath("translucent.png");
  ASSERT_TRUE(testing::WriteQtImage(path, source, "png"));
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const Framebuffer drawn = DrawnAt100(*file.image);
  EXPECT_EQ(drawn.pixel(0, 0), 0xFFFF7F7Fu);  // red at 128/255 over white
  EXPECT_EQ(drawn.pixel(1, 0), kOpaqueWhite);
}

TEST_F(QtFormats, GreyJpegDrawsItsGreyLevels) {
  QImage source(16, 8, QImage::Format_Grayscale8);
  source.fill(0);
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) source.setPixel(x, y, qRgb(200, 200, 200));
  const std::string path = TempPath("grey.jpg");
  ASSERT_TRUE(testing::WriteQtImage(path, source, "jpeg", 100));
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const Framebuffer drawn = DrawnAt100(*file.image);
  EXPECT_LE(ChannelDistance(drawn.pixel(2, 4), 0xFF000000u), 4);
  EXPECT_LE(ChannelDistance(drawn.pixel(13, 4), 0xFFC8C8C8u), 4);
}

// Three frames on a 6 x 4 screen: a full red frame, a 2 x 2 green patch at (2, 1),
// a blue strip across the top three pixels of row 0. Each frame keeps what the
// frames before it left, so frame 2 still shows frame 1's patch.
testing::GifSpec ThreeFrameAnimation() {
  testing::GifSpec animation;
  animation.screenWidth = 6;
  animation.screenHeight = 4;
  animation.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  animation.frames.push_back({0, 0, 6, 4, std::vector<std::uint8_t>(24, 0)});
  animation.frames.push_back({2, 1, 2, 2, std::vector<std::uint8_t>(4, 1)});
  animation.frames.push_back({0, 0, 3, 1, std::vector<std::uint8_t>(3, 2)});
  return animation;
}

// What each frame of ThreeFrameAnimation() looks like at 100%.
Argb ExpectedFramePixel(std::uint32_t frame, int x, int y) {
  if (frame >= 2 && y == 0 && x < 3) return kBlue;
  if (frame >= 1 && x >= 2 && x < 4 && y >= 1 && y < 3) return kGreen;
  return kRed;
}

TEST_F(QtFormats, AnimatedGifListsItsFramesInTimeAndDrawsEachComposed) {
  const std::string path = TempPath("three-frames.gif");
  ASSERT_TRUE(testing::WriteFile(path, testing::EncodeGif(ThreeFrameAnimation())));
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const auto dims = DimensionsOf(*file.image);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0], kFrameDimensionTime);
  std::uint32_t frames = 0;
  EXPECT_EQ(file.image->GetFrameCount(kFrameDimensionTime, &frames), Status::Ok);
  EXPECT_EQ(frames, 3u);
  EXPECT_EQ(file.image->SelectActiveFrame(kFrameDimensionPage, 0), Status::InvalidParameter);
  EXPECT_EQ(file.image->SelectActiveFrame(kFrameDimensionTime, 3), Status::InvalidParameter);

  // Forward, back to the start, then a later frame again: each needs the frames
  // before it read afresh.
  for (std::uint32_t frame : {0u, 1u, 2u, 0u, 2u, 1u}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(file.image->SelectActiveFrame(kFrameDimensionTime, frame), Status::Ok);
    const FrameInfo f = FactsOf(*file.image);
    EXPECT_EQ(f.width, 6u);  // every frame is the size of the whole screen
    EXPECT_EQ(f.height, 4u);
    EXPECT_FLOAT_EQ(f.xDpi, 72.0f);
    EXPECT_FLOAT_EQ(f.yDpi, 72.0f);
    const Framebuffer drawn = DrawnAt100(*file.image);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        ASSERT_EQ(drawn.pixel(x, y), ExpectedFramePixel(frame, x, y)) << x << "," << y;
  }
  EXPECT_FALSE(file.image->TakeProblem().has_value());
}

TEST_F(QtFormats, ViewerPagesThroughAnAnimatedGifsFrames) {
  const std::string path = TempPath("three-frames.gif");
  ASSERT_TRUE(testing::WriteFile(path, testing::EncodeGif(ThreeFrameAnimation())));
  SimWindow window(60, 40);
  ViewDriver view(CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
  view.InitialUpdate(&window, path);
  ASSERT_TRUE(view.Ready());
  const mvImage* v = view.viewer();
  EXPECT_EQ(StateOf(*v).pageCount, 3u);
  // 6 x 4 fitted into 60 x 40: ten window pixels per page pixel, no margins.
  EXPECT_EQ(StateOf(*v).displayWidth, 60);
  EXPECT_EQ(StateOf(*v).displayHeight, 40);
  // Probes sit well inside flat areas, where the scaler's filter cannot blend in a
  // neighbour: (25, 15) in frame 1's green patch, (15, 2) in frame 2's blue strip.
  EXPECT_EQ(window.Canvas().pixel(25, 15), kRed);
  view.Run(ViewCommand::PageNext);
  EXPECT_EQ(StateOf(*v).page, 1u);
  EXPECT_EQ(window.Canvas().pixel(25, 15), kGreen);
  EXPECT_EQ(window.Canvas().pixel(15, 2), kRed);
  view.Run(ViewCommand::PageLast);
  EXPECT_EQ(window.Canvas().pixel(15, 2), kBlue);
  EXPECT_EQ(window.Canvas().pixel(25, 15), kGreen);
  view.Run(ViewCommand::PageFirst);
  EXPECT_EQ(window.Canvas().pixel(15, 2), kRed);
  EXPECT_EQ(window.Canvas().pixel(25, 15), kRed);
}

TEST_F(QtFormats, IconWithSeveralSizesListsEachAsAPage) {
  QImage small(16, 16, QImage::Format_ARGB32);
  small.fill(kRed);
  QImage large(32, 24, QImage::Format_ARGB32);
  large.fill(kBlue);
  const std::string path = TempPath("two-sizes.ico");
  ASSERT_TRUE(testing::WriteFile(path, testing::EncodeIcoOfPngs({small, large})));
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const auto dims = DimensionsOf(*file.image);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0], kFrameDimensionPage);
  std::uint32_t pages = 0;
  file.image->GetFrameCount(kFrameDimensionPage, &pages);
  ASSERT_EQ(pages, 2u);

  const struct {
    std::uint32_t page, width, height;
    Argb colour;
  } expected[] = {{1, 32, 24, kBlue}, {0, 16, 16, kRed}, {1, 32, 24, kBlue}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.page);
    ASSERT_EQ(file.image->SelectActiveFrame(kFrameDimensionPage, e.page), Status::Ok);
    const FrameInfo f = FactsOf(*file.image);
    EXPECT_EQ(f.width, e.width);
    EXPECT_EQ(f.height, e.height);
    const Framebuffer drawn = DrawnAt100(*file.image);
    EXPECT_EQ(drawn.pixel(static_cast<int>(e.width) - 1, static_cast<int>(e.height) - 1), e.colour);
  }
}

// The codec is chosen by what the file holds: names mislead in both directions.
TEST_F(QtFormats, ContentNotNameDecidesTheCodec) {
  const std::string pngNamedTif = TempPath("really-a-png.tif");
  ASSERT_TRUE(testing::WriteQtImage(pngNamedTif, Quadrants(), "png"));
  Opened png = OpenFile(pngNamedTif);
  ASSERT_EQ(png.status, Status::Ok);
  EXPECT_EQ(FactsOf(*png.image).width, 32u);

  const std::string tifNamedPng = TempPath("really-a-tiff.png");
  ASSERT_TRUE(
      testing::WriteTiff(tifNamedPng, {{.width = 5, .height = 3}, {.width = 7, .height = 2}}));
  Opened tif = OpenFile(tifNamedPng);
  ASSERT_EQ(tif.status, Status::Ok);
  std::uint32_t pages = 0;
  tif.image->GetFrameCount(kFrameDimensionPage, &pages);
  EXPECT_EQ(pages, 2u);
}

// Files that are none of the formats, or are but cannot be read as one, do not
// open; a TIFF that libtiff refuses is not handed to another TIFF reader.
TEST_F(QtFormats, FilesNoCodecReadsDoNotOpen) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Status expected;
  } cases[] = {
      {"text.png",
       {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'},
       Status::UnknownFormat},
      {"cursor.ico", {0, 0, 2, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0}, Status::UnknownFormat},
      {"png-signature-only.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, Status::Damaged},
      {"gif-header-only.gif", {'G', 'I', 'F', '8', '9', 'a', 1}, Status::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath(c.name);
    ASSERT_TRUE(testing::WriteFile(path, c.bytes));
    Opened file = OpenFile(path);
    EXPECT_EQ(file.status, c.expected);
    EXPECT_FALSE(file.image->HasImage());
    const auto problem = file.image->TakeProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->status, c.expected);
    EXPECT_NE(problem->message.find(c.name), std::string::npos) << problem->message;
  }

  // A little-endian TIFF header whose first directory lies past the end: libtiff
  // refuses it, and so does everything after it.
  const std::string brokenTiff = TempPath("broken.tif");
  ASSERT_TRUE(testing::WriteFile(brokenTiff, {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}));
  Opened tif = OpenFile(brokenTiff);
  EXPECT_NE(tif.status, Status::Ok);
  EXPECT_FALSE(tif.image->HasImage());
}

// A PNG cut off part-way through its pixels opens (its header is whole), and its
// page shows nothing but white, with the damage told once.
TEST_F(QtFormats, TruncatedPngPageIsReportedDamagedOnce) {
  QImage source(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) source.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
  QByteArray bytes = testing::EncodeQtImage(source, "png");
  bytes.truncate(bytes.size() / 2);
  const std::string path = TempPath("truncated.png");
  ASSERT_TRUE(testing::WriteFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));

  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  FrameInfo info;
  EXPECT_EQ(file.image->GetFrameInfo(&info), Status::Ok);
  EXPECT_EQ(info.width, 64u);  // from the header, so the page keeps its place
  Framebuffer target(64, 64);
  EXPECT_EQ(file.image->DrawScaled(target, 0, 0, 64, 64), Status::Damaged);
  EXPECT_EQ(file.image->DrawScaled(target, 0, 0, 64, 64), Status::Damaged);
  EXPECT_EQ(target.pixel(0, 0), kOpaqueWhite);
  const auto problem = file.image->TakeProblem();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->status, Status::Damaged);
  EXPECT_NE(problem->message.find("page 1"), std::string::npos) << problem->message;
  EXPECT_FALSE(file.image->TakeProblem().has_value());
}

// A JPEG cut short is handed back by Qt's reader with its missing part filled
// in, and only a warning said so: the part read is shown, the page is reported
// as damaged, once, and the reader's warning goes nowhere near the user.
TEST_F(QtFormats, TruncatedJpegShowsWhatWasReadAndIsReportedDamaged) {
  QImage source(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) source.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
  QByteArray bytes = testing::EncodeQtImage(source, "jpeg");
  const QImage whole = QImage::fromData(bytes, "jpeg");
  bytes.truncate(bytes.size() * 2 / 3);
  const std::string path = TempPath("truncated.jpg");
  ASSERT_TRUE(testing::WriteFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));

  static int logged = 0;
  logged = 0;
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString&) { ++logged; });
  Opened file = OpenFile(path);
  ASSERT_EQ(file.status, Status::Ok);
  const Framebuffer drawn = DrawnAt100(*file.image);
  qInstallMessageHandler(before);
  EXPECT_EQ(logged, 0);
  EXPECT_LE(ChannelDistance(drawn.pixel(5, 2), whole.pixel(5, 2)), 2);  // the top was read
  const auto problem = file.image->TakeProblem();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->status, Status::Damaged);
  EXPECT_EQ(problem->message, path + ": page 1 is damaged; only part of it could be shown");
  DrawnAt100(*file.image);  // drawn again: not told again
  EXPECT_FALSE(file.image->TakeProblem().has_value());

  // The whole file reads without a word.
  const std::string wholePath = TempPath("whole.jpg");
  const QByteArray all = testing::EncodeQtImage(source, "jpeg");
  ASSERT_TRUE(testing::WriteFile(wholePath, std::vector<std::uint8_t>(all.begin(), all.end())));
  Opened good = OpenFile(wholePath);
  DrawnAt100(*good.image);
  EXPECT_FALSE(good.image->TakeProblem().has_value());
}

// Frames are read from the file that was opened, through its descriptor, when
// first needed: a file cut short on disk meanwhile gives a damaged page (not a
// crash), and a file put in its place is not the one read.
TEST_F(QtFormats, FileChangedOnDiskAfterOpening) {
  const std::string truncated = TempPath("shrinks.png");
  ASSERT_TRUE(testing::WriteQtImage(truncated, Quadrants(), "png"));
  Opened shrunk = OpenFile(truncated);
  ASSERT_EQ(shrunk.status, Status::Ok);
  std::filesystem::resize_file(truncated, 40);
  Framebuffer target(32, 16);
  EXPECT_EQ(shrunk.image->DrawScaled(target, 0, 0, 32, 16), Status::Damaged);
  EXPECT_EQ(target.pixel(8, 4), kOpaqueWhite);
  const auto problem = shrunk.image->TakeProblem();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->status, Status::Damaged);

  const std::string replaced = TempPath("replaced.png");
  ASSERT_TRUE(testing::WriteQtImage(replaced, Quadrants(), "png"));
  Opened original = OpenFile(replaced);
  ASSERT_EQ(original.status, Status::Ok);
  QImage other(32, 16, QImage::Format_RGB32);
  other.fill(0xFF000000u);
  const std::string replacement = TempPath("replacement.png");
  ASSERT_TRUE(testing::WriteQtImage(replacement, other, "png"));
  std::filesystem::rename(replacement, replaced);
  const Framebuffer drawn = DrawnAt100(*original.image);
  EXPECT_EQ(drawn.pixel(8, 4), kRed);
}

}  // namespace
}  // namespace tavik
