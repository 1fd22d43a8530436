// The thumbnails' worker on real multi-page TIFF files: thumbnails fitted in
// their box in the page's corrected proportions, turned and inverted; an
// unreadable page's problem handed back once for each reading of the file;
// and a maker destroyed while it works stops and joins its thread. Also run
// under ThreadSanitizer (tools/dev.sh).
#include "shell/thumbnail_maker.h"

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "tests/support/damaged_tiff.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;

struct Result {
  ThumbnailJob job;
  QImage image;
  std::vector<ImageProblem> problems;
};

// What the maker told, collected from its worker thread.
class Collected {
 public:
  ThumbnailMaker::Done Sink() {
    return [this](const ThumbnailJob& job, const QImage& image,
                  const std::vector<ImageProblem>& problems) {
      {
        const std::lock_guard lock(mutex_);
        results_.push_back({job, image, problems});
      }
      changed_.notify_all();
    };
  }
  // Waits (up to a minute: the sanitizer builds are slow) until `count` were told.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes(1),
                             [&] { return results_.size() >= count; });
  }
  std::vector<Result> Take() {
    const std::lock_guard lock(mutex_);
    return std::move(results_);
  }
  std::size_t Count() {
    const std::lock_guard lock(mutex_);
    return results_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Result> results_;
};

ThumbnailJob Job(const std::string& path, std::uint32_t page, int turns = 0, bool negative = false,
                 std::int32_t box = 96, std::uint32_t reading = 0) {
  return {.path = path,
          .page = page,
          .turns = turns,
          .negative = negative,
          .box = box,
          .reading = reading};
}

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr QRgb kCyan = 0xFF00FFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

PageSpec RedPage() {
  return {.width = 40, .height = 60, .compression = 5, .pixel = [](std::uint32_t, std::uint32_t) {
            return kRed;
          }};
}

TEST(ThumbnailMaker, FitsTurnsAndInvertsEachPage) {
  const std::string path = testing::TempPath("thumbnails.tif");
  // A portrait colour page; a fax page whose pixels are twice as tall as wide,
  // black on its left half; a landscape grey page.
  PageSpec fax{.width = 1728,
               .height = 1100,
               .kind = PageKind::Bilevel,
               .xDpi = 204.0f,
               .yDpi = 98.0f,
               .compression = 3,
               .pixel = [](std::uint32_t x, std::uint32_t) { return x < 864 ? kBlack : kWhite; }};
  PageSpec grey{.width = 90,
                .height = 30,
                .kind = PageKind::Gray8,
                .pixel = [](std::uint32_t, std::uint32_t) { return 0xFF404040u; }};
  ASSERT_TRUE(testing::WriteTiff(path, {RedPage(), fax, grey}));

  struct Probe {
    double x, y;  // where, as fractions of the thumbnail's width and height
    QRgb colour;
  };
  struct Case {
    ThumbnailJob job;
    QSize size;
    std::vector<Probe> probes;
  };
  // The fax page is 8.47 x 11.22 inches: 72 x 96 in the box; turned clockwise
  // its left half comes to the top.
  const std::vector<Case> cases = {
      {Job(path, 0), {64, 96}, {{0.5, 0.5, kRed}}},
      {Job(path, 0, 1), {96, 64}, {{0.5, 0.5, kRed}}},
      {Job(path, 0, 0, true), {64, 96}, {{0.5, 0.5, kCyan}}},
      {Job(path, 1), {72, 96}, {{0.25, 0.5, kBlack}, {0.75, 0.5, kWhite}}},
      {Job(path, 1, 1), {96, 72}, {{0.5, 0.25, kBlack}, {0.5, 0.75, kWhite}}},
      {Job(path, 1, 3), {96, 72}, {{0.5, 0.25, kWhite}, {0.5, 0.75, kBlack}}},
      {Job(path, 1, 2, true), {72, 96}, {{0.25, 0.5, kBlack}, {0.75, 0.5, kWhite}}},
      {Job(path, 2, 0, true), {96, 32}, {{0.5, 0.5, 0xFFBFBFBFu}}},
      {Job(path, 2, 0, false, 48), {48, 16}, {{0.5, 0.5, 0xFF404040u}}},
  };
  Collected made;
  std::vector<Result> results;
  {
    ThumbnailMaker maker(&OpenImageFile, made.Sink());
    std::vector<ThumbnailJob> jobs;
    for (const Case& c : cases) jobs.push_back(c.job);
    maker.Request(jobs);
    ASSERT_TRUE(made.WaitFor(cases.size()));
  }
  results = made.Take();
  ASSERT_EQ(results.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Result& r = results[i];
    SCOPED_TRACE("page " + std::to_string(c.job.page) + ", turns " + std::to_string(c.job.turns) +
                 (c.job.negative ? ", negative" : "") + ", box " + std::to_string(c.job.box));
    EXPECT_EQ(r.job, c.job);
    EXPECT_TRUE(r.problems.empty());
    ASSERT_EQ(r.image.size(), c.size);
    for (const Probe& p : c.probes) {
      const int x = static_cast<int>(p.x * c.size.width());
      const int y = static_cast<int>(p.y * c.size.height());
      EXPECT_EQ(r.image.pixel(x, y), p.colour) << "at " << x << "," << y;
    }
  }
}

// Page 2 of 3 cannot be decoded: a null image and its problem, once while the
// file stays as read; made again, a null image and no problem; from a new
// reading of the file, its problem again.
TEST(ThumbnailMaker, HandsBackAnUnreadablePagesProblemOncePerReading) {
  const std::string path = testing::TempPath("unreadable.tif");
  ASSERT_TRUE(testing::WriteTiff(path, {RedPage(), RedPage(), RedPage()}));
  ASSERT_TRUE(testing::DamagePageData(path, 1));
  Collected made;
  ThumbnailMaker maker(&OpenImageFile, made.Sink());

  maker.Request({Job(path, 0), Job(path, 1), Job(path, 2)});
  ASSERT_TRUE(made.WaitFor(3));
  std::vector<Result> results = made.Take();
  EXPECT_FALSE(results[0].image.isNull());
  EXPECT_TRUE(results[0].problems.empty());
  EXPECT_TRUE(results[1].image.isNull());
  ASSERT_EQ(results[1].problems.size(), 1u);
  const std::string told = results[1].problems[0].message;
  EXPECT_NE(told.find("page 2"), std::string::npos) << told;
  EXPECT_FALSE(results[2].image.isNull());
  EXPECT_TRUE(results[2].problems.empty());

  maker.Request({Job(path, 1, 0, true), Job(path, 1, 1)});
  ASSERT_TRUE(made.WaitFor(2));
  for (const Result& again : made.Take()) {
    EXPECT_TRUE(again.image.isNull());
    EXPECT_TRUE(again.problems.empty());
  }

  maker.Request({Job(path, 1, 0, false, 96, 1)});
  ASSERT_TRUE(made.WaitFor(1));
  results = made.Take();
  EXPECT_TRUE(results[0].image.isNull());
  ASSERT_EQ(results[0].problems.size(), 1u);
  EXPECT_EQ(results[0].problems[0].message, told);
}

// Many pages of noise, asked for in sizes that each need a draw; a second
// request replaces the first while the worker is at it, and the maker is
// destroyed after the next thumbnail: it stops short of the queue and joins.
TEST(ThumbnailMaker, DestroyedWhileWorkingStopsAndJoins) {
  const std::string path = testing::TempPath("noise.tif");
  constexpr std::uint32_t kPages = 24;
  ASSERT_TRUE(testing::WriteTiff(
      path,
      std::vector<PageSpec>(
          kPages,
          {.width = 256, .height = 256, .compression = 5, .pixel = testing::DamagedPagePixel})));
  std::vector<ThumbnailJob> jobs;
  for (const std::int32_t box : {32, 64, 96, 128})
    for (std::uint32_t page = 0; page < kPages; ++page)
      jobs.push_back(Job(path, page, 0, false, box));
  Collected made;
  auto maker = std::make_unique<ThumbnailMaker>(&OpenImageFile, made.Sink());
  maker->Request(jobs);
  ASSERT_TRUE(made.WaitFor(1));
  std::vector<ThumbnailJob> turned = jobs;
  for (ThumbnailJob& job : turned) job.turns = 1;
  maker->Request(turned);
  ASSERT_TRUE(made.WaitFor(2));
  maker.reset();
  const std::vector<Result> results = made.Take();
  EXPECT_LT(results.size(), jobs.size());
  for (const Result& r : results) {
    EXPECT_FALSE(r.image.isNull());
    EXPECT_TRUE(r.problems.empty());
  }
}

}  // namespace
}  // namespace tavik
