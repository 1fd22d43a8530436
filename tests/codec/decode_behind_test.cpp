// Decoding behind: a viewer's codec decodes a page that is not at hand on its
// background thread, draws nothing meanwhile and says the page is pending, and
// tells its owner when the page can be drawn. The page then drawn must be
// exactly the page a draw on the caller's thread gives, whatever the page
// changes in between, and closing the file must not wait for a whole decode.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/view_driver.h"
#include "platform/image/image.h"
#include "platform/image/image_codec.h"
#include "platform/tiff/page_prefetcher.h"
#include "platform/window/sim_window.h"
#include "tests/support/decode_watch.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::DecodeWatch;
using testing::PageKind;
using testing::PageSpec;
using testing::ScopedEnv;
using testing::TempPath;
using testing::WriteTiff;

constexpr std::int32_t kView = 128;  // the square every page is drawn into
constexpr Argb kUntouched = 0xFF123456u;

// The notices a codec gives of pages decoded behind, counted.
class ReadyNotices {
 public:
  std::function<void()> Notice() {
    return [this] {
      {
        const std::lock_guard lock(mutex_);
        ++count_;
      }
      changed_.notify_all();
    };
  }
  // Waits at most `limit` for notice number `n`; true when it came.
  bool WaitFor(std::uint32_t n, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return count_ >= n; });
  }
  std::uint32_t Count() const {
    const std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint32_t count_ = 0;
};

// An image whose codec decodes behind, telling `notices`; the watch counts
// pages decoded on the caller's thread.
struct BehindImage {
  BehindImage() : watch(std::chrono::milliseconds(20)) {
    image = Image::Create([this](const std::string& path, Status* status, std::string* message) {
      auto codec = watch.Opener()(path, status, message);
      if (codec) codec->DecodeBehind(notices.Notice());
      return codec;
    });
  }
  ReadyNotices notices;  // first two: outlive the image's codec
  DecodeWatch watch;
  std::unique_ptr<Image> image;
};

std::vector<Argb> Draw(Image& image) {
  Framebuffer target(kView, kView);
  std::fill_n(target.data(), static_cast<std::size_t>(kView) * kView, kUntouched);
  EXPECT_EQ(image.DrawScaled(target, 0, 0, kView, kView), Status::Ok);
  return {target.data(), target.data() + static_cast<std::size_t>(kView) * kView};
}

// Draws again after each notice, as the owner does, until the page is drawn;
// the last draw. `told`: the notices counted before the draw that found the
// page pending (one may come before this is called).
std::vector<Argb> DrawWhenTold(BehindImage& behind, std::uint32_t told) {
  std::vector<Argb> shown;
  while (behind.image->ActivePagePending()) {
    if (!behind.notices.WaitFor(++told)) {
      ADD_FAILURE() << "not told";
      break;
    }
    shown = Draw(*behind.image);
  }
  return shown;
}

void Select(Image& image, std::uint32_t page) {
  ASSERT_EQ(image.SelectActiveFrame(kFrameDimensionPage, page), Status::Ok);
}

// Page `page` as a draw on the caller's thread gives it.
std::vector<Argb> DrawnHere(const std::string& path, std::uint32_t page) {
  DecodeWatch watch(std::chrono::milliseconds(20));
  auto image = Image::Create(watch.Opener());
  EXPECT_EQ(image->Open(path), Status::Ok);
  Select(*image, page);
  return Draw(*image);
}

PageSpec Patterned(std::uint32_t seed, std::uint32_t side, std::uint32_t tile) {
  return {.width = side,
          .height = side,
          .kind = PageKind::Rgb8,
          .compression = 5,
          .tileSize = tile,
          .rowsPerStrip = tile == 0 ? 16u : 0u,
          .pixel = [seed](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
            const std::uint32_t v = (x * (seed + 3) + y * (2 * seed + 1)) & 0xFF;
            return 0xFF000000u | (v << 16) | (((v + seed * 40) & 0xFF) << 8) | (255 - v);
          }};
}

#define REQUIRE_BACKGROUND_DECODER() \
  if (!PagePrefetcher::Worthwhile()) GTEST_SKIP() << "only one core"

// A page not at hand: the first draw leaves the target alone and the page
// pending; once told, the next draw gives the page as drawn here, and nothing
// was decoded on the caller's thread. Pages decoded whole and pages drawn from
// their blocks (tiles, and strips taken as bands) alike.
TEST(DecodeBehind, APageNotAtHandIsDrawnOnceItsDecodeHasEnded) {
  REQUIRE_BACKGROUND_DECODER();
  const struct {
    const char* name;
    std::uint32_t side, tile;
    bool blocks;
  } rows[] = {
      {"strips, decoded whole", 512, 0, false},
      {"tiles, drawn from blocks", 1024, 64, true},
      {"strips, drawn from blocks", 1024, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // 1024 x 1024 RGB is 4 MiB: over these, a page is drawn from its blocks.
    const ScopedEnv tiled("TAVIKVIEW_TILED_PAGE_MB", row.blocks ? "1" : "1024");
    const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", row.blocks ? "1" : "1024");
    const std::string path = TempPath("behind.tif");
    ASSERT_TRUE(WriteTiff(path, {Patterned(1, row.side, row.tile), Patterned(2, row.side, row.tile),
                                 Patterned(3, row.side, row.tile)}));
    const auto expected = DrawnHere(path, 2);

    BehindImage behind;
    ASSERT_EQ(behind.image->Open(path), Status::Ok);
    Select(*behind.image, 2);
    const std::uint32_t told = behind.notices.Count();
    const auto first = Draw(*behind.image);
    EXPECT_TRUE(behind.image->ActivePagePending());
    EXPECT_EQ(first, std::vector<Argb>(first.size(), kUntouched));
    EXPECT_EQ(DrawWhenTold(behind, told), expected);
    EXPECT_EQ(behind.watch.CallerDecodes(), 0u);
    // Drawn again (a repaint): at hand, nothing pending.
    EXPECT_EQ(Draw(*behind.image), expected);
    EXPECT_FALSE(behind.image->ActivePagePending());
  }
}

// Pages changed faster than they decode: every draw meanwhile is pending, and
// the page finally drawn is the last one chosen, as drawn here.
TEST(DecodeBehind, PagesChangedInQuickSuccessionEndOnTheLastOne) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("behind-quick.tif");
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < 6; ++i) pages.push_back(Patterned(i + 1, 768, 0));
  ASSERT_TRUE(WriteTiff(path, pages));
  const auto expected = DrawnHere(path, 5);

  BehindImage behind;
  ASSERT_EQ(behind.image->Open(path), Status::Ok);
  const std::uint32_t told = behind.notices.Count();
  for (std::uint32_t page = 1; page <= 5; ++page) {
    Select(*behind.image, page);
    (void)Draw(*behind.image);
  }
  EXPECT_EQ(DrawWhenTold(behind, told), expected);
}

// Small pages decode in less time than the draw that starts their decode
// takes to return: each one is told all the same, every time.
TEST(DecodeBehind, APageDecodedBeforeItsDrawReturnsIsTold) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("behind-small.tif");
  constexpr std::uint32_t kPages = 300;
  std::vector<PageSpec> pages;
  for (std::uint32_t i = 0; i < kPages; ++i) pages.push_back(Patterned(i + 1, 8, 0));
  ASSERT_TRUE(WriteTiff(path, pages));
  ReadyNotices notices;
  DecodeWatch watch(std::chrono::seconds(60));  // nothing decoded ahead
  auto image = Image::Create([&](const std::string& file, Status* status, std::string* message) {
    auto codec = watch.Opener()(file, status, message);
    if (codec) codec->DecodeBehind(notices.Notice());
    return codec;
  });
  ASSERT_EQ(image->Open(path), Status::Ok);
  std::uint32_t untold = 0;
  for (std::uint32_t page = 1; page < kPages; ++page) {
    Select(*image, page);
    const std::uint32_t told = notices.Count();
    (void)Draw(*image);
    if (!image->ActivePagePending()) continue;
    if (!notices.WaitFor(told + 1, std::chrono::seconds(2))) ++untold;
  }
  EXPECT_EQ(untold, 0u);
}

// In the viewer: a page change to a page decoded behind hands the window
// nothing to show (it keeps showing the page before), and the paint after the
// notice shows the new page.
TEST(DecodeBehind, TheWindowKeepsThePageBeforeUntilTheNewOneIsDrawn) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("behind-view.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(1, 512, 0), Patterned(2, 512, 0)}));
  ReadyNotices notices;
  DecodeWatch watch(std::chrono::seconds(60));  // nothing decoded ahead
  SimWindow window(300, 300);
  ViewDriver driver([&](const std::string& file, Status* status, std::string* message) {
    auto codec = watch.Opener()(file, status, message);
    if (codec) codec->DecodeBehind(notices.Notice());
    return codec;
  });
  driver.InitialUpdate(&window, path);
  for (std::uint32_t told = 1; driver.PageImage()->ActivePagePending(); ++told) {
    ASSERT_TRUE(notices.WaitFor(told));
    driver.Paint();
  }
  const ViewState v = driver.State();
  const auto centre = [&] {
    return window.Canvas().pixel(v.originX + v.displayWidth / 2, v.originY + v.displayHeight / 2);
  };
  const Argb page1 = centre();
  const int presents = window.presents();
  const std::uint32_t told = notices.Count();

  ASSERT_TRUE(driver.Run(ViewCommand::PageNext));
  EXPECT_TRUE(driver.PageImage()->ActivePagePending());
  EXPECT_EQ(window.presents(), presents);
  ASSERT_TRUE(notices.WaitFor(told + 1));
  driver.Paint();
  EXPECT_FALSE(driver.PageImage()->ActivePagePending());
  EXPECT_EQ(window.presents(), presents + 1);
  EXPECT_NE(centre(), page1);
  EXPECT_EQ(driver.State().page, 1u);
}

// Closing the file while a large page is being decoded behind cancels the
// decode and joins the thread: nothing is told after the close (ThreadSanitizer
// runs this too).
TEST(DecodeBehind, ClosingDuringADecodeLeavesNoThreadBehind) {
  REQUIRE_BACKGROUND_DECODER();
  const std::string path = TempPath("behind-large.tif");
  ASSERT_TRUE(WriteTiff(path, {Patterned(1, 64, 0), Patterned(2, 3000, 0)}));
  const ScopedEnv tiled("TAVIKVIEW_TILED_PAGE_MB", "1024");
  const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", "1024");

  BehindImage behind;
  ASSERT_EQ(behind.image->Open(path), Status::Ok);
  Select(*behind.image, 1);
  (void)Draw(*behind.image);
  ASSERT_TRUE(behind.image->ActivePagePending());
  behind.image.reset();
  const std::uint32_t told = behind.notices.Count();
  EXPECT_LE(told, 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(behind.notices.Count(), told);
}

// A codec told to stop when a flag is raised (an owner dropping it from
// another thread) decodes nothing once it is raised: the draw leaves its
// target as it was and tells no problem. Pages decoded whole and pages drawn
// from their blocks alike.
TEST(StopWhen, ARaisedFlagStopsTheDrawsDecodes) {
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "blocks" : "whole");
    const ScopedEnv tiled("TAVIKVIEW_TILED_PAGE_MB", blocks ? "1" : "1024");
    const ScopedEnv strips("TAVIKVIEW_STRIP_PAGE_MB", blocks ? "1" : "1024");
    const std::string path = TempPath("stop-when.tif");
    ASSERT_TRUE(WriteTiff(path, {Patterned(1, 1024, blocks ? 64 : 0)}));
    std::atomic<bool> abandon{false};
    DecodeWatch watch(std::chrono::milliseconds(20));
    auto image = Image::Create([&](const std::string& file, Status* status, std::string* message) {
      auto codec = watch.Opener()(file, status, message);
      if (codec) codec->StopWhen(&abandon);
      return codec;
    });
    ASSERT_EQ(image->Open(path), Status::Ok);
    abandon = true;
    const auto drawn = Draw(*image);
    EXPECT_EQ(drawn, std::vector<Argb>(drawn.size(), kUntouched));
    EXPECT_FALSE(image->TakeProblem().has_value());
  }
}

}  // namespace
}  // namespace tavik
