// Decoding ahead: after a page is shown, its neighbours are decoded in the
// background and handed over when the user turns to them. What the user sees
// must not change: the same pixels, the right page however fast the pages
// change, and a damaged page reported once, when it is shown.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "platform/tiff/page_prefetcher.h"
#include "tests/support/decode_watch.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::DecodeWatch;
using testing::OpenDescriptors;
using testing::PageKind;
using testing::PageSpec;
using testing::ScopedEnv;
using testing::TempPath;
using testing::WriteTiff;

constexpr std::int32_t kView = 96;  // the square every page is drawn into
// How long the codecs here wait, after the last page was shown, before they
// decode ahead: short, so that idle time costs the tests little.
constexpr std::chrono::milliseconds kSettleTime{20};

// An image whose TIFF codec is watched: where it decodes pages, and whether its
// background decoder is idle.
struct WatchedImage {
  explicit WatchedImage(std::chrono::milliseconds settleTime = kSettleTime,
                        bool decodeFirstPageAtOnce = false)
      : watch(settleTime, decodeFirstPageAtOnce), image(Image::Create(watch.Opener())) {}

  // Waits until the background decoder has nothing queued or running.
  bool WaitForIdle(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return watch.WaitForIdle(limit);
  }
  // Pages decoded on the caller's thread so far.
  std::uint32_t CallerDecodes() const { return watch.CallerDecodes(); }

  DecodeWatch watch;  // first: outlives the image's codec
  std::unique_ptr<Image> image;
};

std::vector<Argb> Drawn(Image& image) {
  Framebuffer target(kView, kView);
  EXPECT_EQ(image.DrawScaled(target, 0, 0, kView, kView), Status::Ok);
  return {target.data(), target.data() + static_cast<std::size_t>(kView) * kView};
}

void Select(Image& image, std::uint32_t page) {
  ASSERT_EQ(image.SelectActiveFrame(kFrameDimensionPage, page), Status::Ok);
}

// What page `page` looks like decoded cold: a fresh image whose first draw is
// of that page, so nothing was decoded ahead.
std::vector<Argb> ColdDraw(const std::string& path, std::uint32_t page) {
  WatchedImage cold;
  EXPECT_EQ(cold.image->Open(path), Status::Ok);
  Select(*cold.image, page);
  const auto pixels = Drawn(*cold.image);
  EXPECT_EQ(cold.CallerDecodes(), 1u);
  return pixels;
}

std::vector<std::vector<Argb>> ColdDraws(const std::string& path, std::uint32_t pages) {
  std::vector<std::vector<Argb>> all;
  for (std::uint32_t i = 0; i < pages; ++i) all.push_back(ColdDraw(path, i));
  // Every page must look different, or a wrong page could pass for the right one.
  for (std::uint32_t i = 0; i < pages; ++i) {
    for (std::uint32_t j = i + 1; j < pages; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
  }
  return all;
}

// A page of `kind` whose pattern depends on `seed`, in enough strips that a
// background decode can be cancelled part way. The default side, under twice
// kView, is drawn from the page itself at kView (no reduced copy): a page decoded
// ahead then looks exactly as its first draw cold.
PageSpec Patterned(PageKind kind, std::uint16_t compression, std::uint32_t seed,
                   std::uint32_t side = 184, std::uint32_t tile = 0) {
  return {.width = side,
          .height = side,
          .kind = kind,
          .compression = compression,
          .tileSize = tile,
          .rowsPerStrip = tile == 0 ? 8u : 0u,
          .pixel = [seed](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
            const std::uint32_t v = (x * (seed + 3) + y * (2 * seed + 1)) & 0xFF;
            if (((x / (seed + 4)) + (y / 5)) % 2 == 0) return 0xFFFFFFFFu;
            return 0xFF000000u | (v << 16) | (((v + seed * 40) & 0xFF) << 8) | (255 - v);
          }};
}

// Skips where the codec decodes nothing ahead (a machine with one core).
#define REQUIRE_BACKGROUND_DECODER() \
  if (!PagePrefetcher::Worthwhile()) GTEST_SKIP() << "only one core"

std::vector<ImageProblem> TakeAll(Image& image) {
  std::vector<ImageProblem> problems;
  while (auto problem = image.TakeProblem()) problems.push_back(std::move(*problem));
  return problems;
}

// Turning one page at a time after idle time: every page comes from the
// background decoder (or is the one kept from before), none is decoded on the
// caller's thread after the first, and each looks exactly as decoded cold.
TEST(Prefetch, NeighboursAreReadyAfterIdleTimeAndEqualColdDecodes) {
  REQUIRE_BACKGROUND_DECODER();
  const struct {
    const char* what;
    std::vector<PageSpec> pages;
  } files[] = {
      {"strips of several kinds",
       {Patterned(PageKind::Rgb8, COMPRESSION_LZW, 1),
        Patterned(PageKind::Bilevel, COMPRESSION_CCITTFAX4, 2),
        Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 3),
        Patterned(PageKind::Palette8, COMPRESSION_NONE, 4),
        Patterned(PageKind::Rgba8, COMPRESSION_LZW, 5)}},
      {"tiles, and pages of other sizes",
       {Patterned(PageKind::Rgb8, COMPRESSION_ADOBE_DEFLATE, 6, 176, 64),
        Patterned(PageKind::Gray8, COMPRESSION_LZW, 7, 128, 32),
        Patterned(PageKind::Rgb8, COMPRESSION_NONE, 8, 152)}},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    const std::string path = TempPath("prefetch-flip.tif");
    ASSERT_TRUE(WriteTiff(path, file.pages));
    const auto count = static_cast<std::uint32_t>(file.pages.size());
    const auto cold = ColdDraws(path, count);

    WatchedImage watched;
    auto& image = watched.image;
    ASSERT_EQ(image->Open(path), Status::Ok);
    EXPECT_EQ(Drawn(*image), cold[0]);
    EXPECT_EQ(watched.CallerDecodes(), 1u);
    // Forward to the last page, back to the first, each after idle time.
    std::vector<std::uint32_t> walk;
    for (std::uint32_t i = 1; i < count; ++i) walk.push_back(i);
    for (std::uint32_t i = count - 1; i-- > 0;) walk.push_back(i);
    for (const std::uint32_t page : walk) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      ASSERT_TRUE(watched.WaitForIdle());
      Select(*image, page);
      EXPECT_EQ(Drawn(*image), cold[page]);
      EXPECT_EQ(watched.CallerDecodes(), 1u);
    }
    // A jump lands on a page nobody decoded ahead; its previous page is
    // decoded ahead too, so going back from there waits for nothing.
    Select(*image, count - 1);
    EXPECT_EQ(Drawn(*image), cold[count - 1]);
    EXPECT_EQ(watched.CallerDecodes(), 2u);
    ASSERT_TRUE(watched.WaitForIdle());
    Select(*image, count - 2);
    EXPECT_EQ(Drawn(*image), cold[count - 2]);
    EXPECT_EQ(watched.CallerDecodes(), 2u);
    EXPECT_TRUE(TakeAll(*image).empty());
  }
}

// Until the settle time has passed since a page was shown, nothing is decoded
// ahead: a page that is left at once keeps both cores for the page the user
// turns to, which is then decoded on the spot.
TEST(Prefetch, NothingIsDecodedAheadBeforeTheSettleTime) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("prefetch-settle.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(PageKind::Gray8, COMPRESSION_NONE, 1, 64),
                               Patterned(PageKind::Gray8, COMPRESSION_NONE, 2, 64)}));
  WatchedImage watched(std::chrono::minutes(1));
  auto& image = watched.image;
  ASSERT_EQ(image->Open(path), Status::Ok);
  Drawn(*image);
  // Time enough to decode page 2 many times over, had the worker started.
  EXPECT_FALSE(watched.WaitForIdle(std::chrono::milliseconds(100))) << "page 2 is not waiting";
  Select(*image, 1);
  Drawn(*image);
  EXPECT_EQ(watched.CallerDecodes(), 2u) << "page 2 was decoded ahead";
}

// Pages changed faster than they decode, with and without pauses: each draw
// shows exactly the page selected.
TEST(Prefetch, RapidPageChangesAlwaysShowTheSelectedPage) {
  REQUIRE_BACKGROUND_DECODER();
  // Pages shrunk by less than 2 into the view: every draw reads the page itself,
  // never a reduced copy built on a later draw, so draws compare exactly.
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < 6; ++i) {
    pages.push_back(Patterned(i % 2 == 0 ? PageKind::Rgb8 : PageKind::Gray8,
                              COMPRESSION_ADOBE_DEFLATE, i + 10, 184));
  }
  const std::string path = TempPath("prefetch-rapid.tif");
  ASSERT_TRUE(WriteTiff(path, pages));
  const auto cold = ColdDraws(path, 6);

  // Next and previous runs, jumps to either end, the same page again, and a
  // pause now and then so handed-over and cancelled decodes both occur.
  const std::uint32_t sequence[] = {0, 1, 2, 3, 2, 1, 5, 4, 4, 0, 1, 2, 3, 4, 5,
                                    5, 0, 3, 2, 1, 0, 1, 5, 4, 3, 2, 1, 0, 2, 4};
  WatchedImage watched;
  auto& image = watched.image;
  ASSERT_EQ(image->Open(path), Status::Ok);
  std::size_t step = 0;
  for (const std::uint32_t page : sequence) {
    SCOPED_TRACE("step " + std::to_string(step) + ", page " + std::to_string(page + 1));
    Select(*image, page);
    EXPECT_EQ(Drawn(*image), cold[page]);
    if (++step % 7 == 0) {
      ASSERT_TRUE(watched.WaitForIdle());
    }
  }
  EXPECT_TRUE(TakeAll(*image).empty());
}

// The image goes away while its next page is being decoded in the background:
// the decode is abandoned, the worker ends, and its descriptor is closed.
// Pages shrunk by 2 or more are redrawn from a reduced copy. A page decoded
// ahead of the same size gets that copy too, so its first draw after Next
// already looks as a repaint of it does (and costs as little), not as the
// first draw of a page decoded cold, which reads every page pixel.
TEST(Prefetch, PageDecodedAheadIsDrawnFromTheReducedCopyAtOnce) {
  REQUIRE_BACKGROUND_DECODER();
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < 3; ++i) {
    pages.push_back(Patterned(PageKind::Rgb8, COMPRESSION_LZW, i + 20, 512));
  }
  const std::string path = TempPath("prefetch-reduced-copy.tif");
  ASSERT_TRUE(WriteTiff(path, pages));
  for (std::uint32_t page = 1; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    WatchedImage cold;
    ASSERT_EQ(cold.image->Open(path), Status::Ok);
    Select(*cold.image, page);
    const auto firstDraw = Drawn(*cold.image);
    const auto repaint = Drawn(*cold.image);
    ASSERT_NE(firstDraw, repaint) << "the copy must be told apart from the page itself";

    WatchedImage watched;
    auto& image = watched.image;
    ASSERT_EQ(image->Open(path), Status::Ok);
    Select(*image, page - 1);
    Drawn(*image);
    ASSERT_TRUE(watched.WaitForIdle());
    Select(*image, page);
    EXPECT_EQ(Drawn(*image), repaint);
    EXPECT_EQ(watched.CallerDecodes(), 1u);
  }
}

// A large page of strips is drawn from its strips; the neighbour decoded ahead
// is the level the page on screen was drawn from, and the new page's first draw
// decodes nothing more and looks as decoded cold.
TEST(Prefetch, StripPageDecodedAheadIsTheLevelOnScreen) {
  REQUIRE_BACKGROUND_DECODER();
  const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", "1");  // 1024 x 1024 RGB is 4 MiB
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < 3; ++i) {
    pages.push_back(Patterned(PageKind::Rgb8, COMPRESSION_LZW, i + 30, 1024));
  }
  const std::string path = TempPath("prefetch-strips.tif");
  ASSERT_TRUE(WriteTiff(path, pages));
  const auto cold = ColdDraws(path, 3);
  WatchedImage watched;
  ASSERT_EQ(watched.image->Open(path), Status::Ok);
  EXPECT_EQ(Drawn(*watched.image), cold[0]);
  for (std::uint32_t page = 1; page < 3; ++page) {
    ASSERT_TRUE(watched.WaitForIdle());
    Select(*watched.image, page);
    EXPECT_EQ(Drawn(*watched.image), cold[page]) << page;
  }
  EXPECT_EQ(watched.CallerDecodes(), 1u);
  // Back to page 1 (not held: page 3 was shown last, and page 1 is not its
  // neighbour), then on to page 2, which was left on the way: it comes back
  // with its level, decoded once only.
  Select(*watched.image, 0);
  EXPECT_EQ(Drawn(*watched.image), cold[0]);
  ASSERT_TRUE(watched.WaitForIdle());
  Select(*watched.image, 1);
  EXPECT_EQ(Drawn(*watched.image), cold[1]);
  EXPECT_EQ(watched.CallerDecodes(), 2u);
  EXPECT_TRUE(TakeAll(*watched.image).empty());
}

TEST(Prefetch, DroppingTheImageDuringABackgroundDecodeIsClean) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("prefetch-drop.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(PageKind::Gray8, COMPRESSION_NONE, 1, 64),
                               Patterned(PageKind::Rgb8, COMPRESSION_ADOBE_DEFLATE, 2, 1536),
                               Patterned(PageKind::Rgb8, COMPRESSION_ADOBE_DEFLATE, 3, 1536)}));
  const std::size_t before = OpenDescriptors();
  for (const int page : {0, 1}) {  // small page first, then a large one ahead of another
    // Dropped just as the worker starts, and part way into its decode.
    for (const auto extra : {std::chrono::milliseconds(0), std::chrono::milliseconds(40)}) {
      SCOPED_TRACE("dropped after showing page " + std::to_string(page + 1) + ", " +
                   std::to_string(extra.count()) + " ms into the decode");
      WatchedImage watched;
      auto& image = watched.image;
      ASSERT_EQ(image->Open(path), Status::Ok);
      Select(*image, static_cast<std::uint32_t>(page));
      Framebuffer target(kView, kView);
      EXPECT_EQ(image->DrawScaled(target, 0, 0, kView, kView), Status::Ok);
      std::this_thread::sleep_for(kSettleTime + extra);
      EXPECT_GT(OpenDescriptors(), before);
      image.reset();
      EXPECT_EQ(OpenDescriptors(), before);
    }
  }
}

// Writes bytes no inflater accepts over strips `first` to the end of page `page`.
void DamageStrips(const std::string& path, int page, std::uint32_t first) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  ASSERT_TRUE(TIFFSetDirectory(tif, static_cast<tdir_t>(page)));
  const std::uint32_t strips = TIFFNumberOfStrips(tif);
  std::uint64_t* offsets = nullptr;
  std::uint64_t* counts = nullptr;
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets));
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (std::uint32_t s = first; s < strips; ++s) spans.emplace_back(offsets[s], counts[s]);
  TIFFClose(tif);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  for (const auto& [offset, count] : spans) {
    const std::string junk(static_cast<std::size_t>(count), '\xFF');
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
}

// A damaged page decoded ahead is reported when the user turns to it, once,
// with the same words as when it is decoded on the spot; never before.
TEST(Prefetch, DamagedPageIsReportedOnceWhenShownNotWhenDecodedAhead) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("prefetch-damaged.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 1),
                               Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 2),
                               Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 3)}));
  DamageStrips(path, 1, 16);

  // The words and pixels of the page decoded on the spot.
  WatchedImage cold;
  ASSERT_EQ(cold.image->Open(path), Status::Ok);
  Select(*cold.image, 1);
  const auto coldPixels = Drawn(*cold.image);
  const auto coldProblems = TakeAll(*cold.image);
  ASSERT_EQ(coldProblems.size(), 1u);
  EXPECT_NE(coldProblems[0].message.find(path + ": page 2 is damaged"), std::string::npos)
      << coldProblems[0].message;

  WatchedImage watched;
  auto& image = watched.image;
  ASSERT_EQ(image->Open(path), Status::Ok);
  Drawn(*image);
  ASSERT_TRUE(watched.WaitForIdle());
  EXPECT_TRUE(TakeAll(*image).empty()) << "page 2 is not shown yet";

  Select(*image, 1);
  EXPECT_EQ(Drawn(*image), coldPixels);
  EXPECT_EQ(watched.CallerDecodes(), 1u) << "page 2 was decoded ahead";
  const auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, coldProblems[0].status);
  EXPECT_EQ(problems[0].message, coldProblems[0].message);

  // Drawn again, left and come back to (kept, or decoded again): not again.
  Drawn(*image);
  for (const std::uint32_t page : {2u, 1u, 0u, 1u}) {
    ASSERT_TRUE(watched.WaitForIdle());
    Select(*image, page);
    Drawn(*image);
  }
  EXPECT_TRUE(TakeAll(*image).empty());
}

// Opened for a program that draws page 1 once its window is up: page 1 is
// decoded in the background at once, without the settle time (a minute here),
// and the first draw takes it. What is shown is page 1 as decoded cold, and
// what is dropped before it is drawn leaves nothing behind.
TEST(Prefetch, FirstPageDecodedAtOnceIsShownAsDecodedCold) {
  REQUIRE_BACKGROUND_DECODER();
  const struct {
    const char* what;
    std::vector<PageSpec> pages;
  } files[] = {
      {"one bilevel page", {Patterned(PageKind::Bilevel, COMPRESSION_CCITTFAX3, 1, 512)}},
      {"pages of strips",
       {Patterned(PageKind::Rgb8, COMPRESSION_LZW, 2),
        Patterned(PageKind::Gray8, COMPRESSION_NONE, 3)}},
      {"tiles", {Patterned(PageKind::Rgba8, COMPRESSION_ADOBE_DEFLATE, 4, 256, 64)}},
  };
  const std::size_t descriptors = OpenDescriptors();
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    const std::string path = TempPath("prefetch-first-page.tif");
    ASSERT_TRUE(WriteTiff(path, file.pages));
    const auto cold = ColdDraw(path, 0);

    // Drawn once the background decode is over: taken from the worker.
    {
      WatchedImage watched(std::chrono::minutes(1), true);
      ASSERT_EQ(watched.image->Open(path), Status::Ok);
      ASSERT_TRUE(watched.WaitForIdle());
      EXPECT_EQ(Drawn(*watched.image), cold);
      EXPECT_EQ(watched.CallerDecodes(), 0u) << "page 1 was decoded again when drawn";
      EXPECT_TRUE(TakeAll(*watched.image).empty());
    }
    // Drawn at once, while the decode is queued or running.
    {
      WatchedImage watched(std::chrono::minutes(1), true);
      ASSERT_EQ(watched.image->Open(path), Status::Ok);
      EXPECT_EQ(Drawn(*watched.image), cold);
      EXPECT_LE(watched.CallerDecodes(), 1u);
    }
    // Never drawn: the decode is abandoned and the worker's descriptor closed.
    {
      WatchedImage watched(std::chrono::minutes(1), true);
      ASSERT_EQ(watched.image->Open(path), Status::Ok);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
}

// A damaged page 1 decoded at once is reported when it is drawn, once, with
// the words and pixels of the page decoded on the spot.
TEST(Prefetch, DamagedFirstPageDecodedAtOnceIsReportedWhenShown) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("prefetch-first-damaged.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 1),
                               Patterned(PageKind::Gray8, COMPRESSION_ADOBE_DEFLATE, 2)}));
  DamageStrips(path, 0, 16);

  WatchedImage cold;
  ASSERT_EQ(cold.image->Open(path), Status::Ok);
  const auto coldPixels = Drawn(*cold.image);
  const auto coldProblems = TakeAll(*cold.image);
  ASSERT_EQ(coldProblems.size(), 1u);

  WatchedImage watched(std::chrono::minutes(1), true);
  ASSERT_EQ(watched.image->Open(path), Status::Ok);
  ASSERT_TRUE(watched.WaitForIdle());
  EXPECT_TRUE(TakeAll(*watched.image).empty()) << "page 1 is not shown yet";
  EXPECT_EQ(Drawn(*watched.image), coldPixels);
  EXPECT_EQ(watched.CallerDecodes(), 0u);
  const auto problems = TakeAll(*watched.image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, coldProblems[0].status);
  EXPECT_EQ(problems[0].message, coldProblems[0].message);
  Drawn(*watched.image);
  EXPECT_TRUE(TakeAll(*watched.image).empty());
}

// A neighbour decoded ahead is drawn ahead at the size the page on screen was
// drawn at, wherever that rectangle lies in the target: its first draw there
// gives exactly what a cold draw does, and so does a draw at another size.
TEST(Prefetch, PageDrawnAheadLooksAsDrawnColdWhereverItLies) {
  REQUIRE_BACKGROUND_DECODER();
  const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", "1");  // the 1024-pixel pages: from strips
  for (const std::uint32_t side : {512u, 1024u}) {
    SCOPED_TRACE(side);
    std::vector<PageSpec> pages;
    for (std::uint32_t i = 0; i < 2; ++i) {
      pages.push_back(Patterned(PageKind::Rgb8, COMPRESSION_LZW, i + 40, side));
    }
    const std::string path = TempPath("prefetch-drawn.tif");
    ASSERT_TRUE(WriteTiff(path, pages));
    const auto draw = [](Image& image, std::int32_t x, std::int32_t y, std::int32_t size) {
      Framebuffer target(kView, kView, 0xFF102030u);
      EXPECT_EQ(image.DrawScaled(target, x, y, size, size), Status::Ok);
      return std::vector<Argb>(target.data(), target.data() + std::size_t{kView} * kView);
    };
    WatchedImage cold;
    ASSERT_EQ(cold.image->Open(path), Status::Ok);
    Select(*cold.image, 1);
    draw(*cold.image, 5, 7, 80);
    const auto coldAt = draw(*cold.image, 5, 7, 80);  // a repaint: what a flip must show
    const auto coldOther = draw(*cold.image, 3, 2, 61);

    WatchedImage watched;
    ASSERT_EQ(watched.image->Open(path), Status::Ok);
    draw(*watched.image, 5, 7, 80);
    ASSERT_TRUE(watched.WaitForIdle());
    Select(*watched.image, 1);
    EXPECT_EQ(draw(*watched.image, 5, 7, 80), coldAt);
    EXPECT_EQ(watched.CallerDecodes(), 1u);
    EXPECT_EQ(draw(*watched.image, 3, 2, 61), coldOther);
  }
}

// After the window is resized, the neighbours are drawn ahead again at the new
// size: the flip still decodes nothing here and looks as drawn cold.
TEST(Prefetch, NeighboursAreDrawnAheadAgainAfterAResize) {
  REQUIRE_BACKGROUND_DECODER();
  const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", "1");  // 1024 x 1024 RGB: from strips
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < 2; ++i) {
    pages.push_back(Patterned(PageKind::Rgb8, COMPRESSION_LZW, i + 50, 1024));
  }
  const std::string path = TempPath("prefetch-resized.tif");
  ASSERT_TRUE(WriteTiff(path, pages));
  const auto draw = [](Image& image, std::int32_t size) {
    Framebuffer target(kView, kView);
    EXPECT_EQ(image.DrawScaled(target, 0, 0, size, size), Status::Ok);
    return std::vector<Argb>(target.data(), target.data() + std::size_t{kView} * kView);
  };
  WatchedImage cold;
  ASSERT_EQ(cold.image->Open(path), Status::Ok);
  Select(*cold.image, 1);
  const auto coldSmall = draw(*cold.image, 40);

  WatchedImage watched;
  ASSERT_EQ(watched.image->Open(path), Status::Ok);
  draw(*watched.image, 90);
  ASSERT_TRUE(watched.WaitForIdle());
  draw(*watched.image, 40);  // the window made smaller: another level
  ASSERT_TRUE(watched.WaitForIdle());
  const std::uint32_t before = watched.CallerDecodes();
  Select(*watched.image, 1);
  EXPECT_EQ(draw(*watched.image, 40), coldSmall);
  EXPECT_EQ(watched.CallerDecodes(), before) << "the flip decoded here";
}

}  // namespace
}  // namespace tavik
