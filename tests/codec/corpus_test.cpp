// The public corpus: every page of every file against libtiff's own reading,
// and the files that broke other decoders, which must open without harm.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "platform/tiff/tiff_decode.h"
#include "tests/codec/differential.h"
#include "tests/codec/libtiff_reference.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// Every file under `folder`, or only those named .tif/.tiff.
std::vector<std::string> FilesUnder(const fs::path& folder, bool tiffNamesOnly = true) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (!tiffNamesOnly || ext == ".tif" || ext == ".tiff") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const fs::path kCorpus = TAVIK_CORPUS_DIR;

TEST(Corpus, EveryPageMatchesLibtiff) {
  testing::DifferentialTally tally;
  for (const char* folder : {"libtiffpic", "images"}) {
    for (const auto& path : FilesUnder(kCorpus / folder)) {
      testing::CheckAgainstLibtiff(path, &tally);
    }
  }
  // Every page, shown or refused and why.
  for (const std::string& line : tally.pageLines) std::printf("%s\n", line.c_str());
  std::printf(
      "corpus: %d files, %d pages: %d shown as libtiff's RGBA interface reads them (%d exact, %d "
      "within tolerance, %d of them read beyond it, equal to its mapped reading), %d shown by our "
      "own sample conversion, %d refused (libtiff cannot read their samples); %d files refused by "
      "libtiff\n",
      tally.files, tally.pages, tally.exact + tally.withinTolerance, tally.exact,
      tally.withinTolerance, tally.readBeyondLibtiff, tally.ownConversion, tally.unreadable,
      tally.refusedFiles);
  EXPECT_GT(tally.exact, 0);
  EXPECT_EQ(tally.exact + tally.withinTolerance + tally.ownConversion + tally.unreadable,
            tally.pages);
}

// Pages are kept in their smallest form: 1-bit grey as 1 bit, other grey
// without alpha as 8-bit grey, colour as 32-bit.
TEST(Corpus, PagesAreDecodedToTheirSmallestForm) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  int checked = 0;
  for (const char* folder : {"libtiffpic", "images"}) {
    for (const auto& path : FilesUnder(kCorpus / folder)) {
      SCOPED_TRACE(path);
      const testing::ReferenceFile reference = testing::ReadReference(path);
      TIFF* tif = TIFFOpen(path.c_str(), "rm");
      if (tif == nullptr) continue;
      for (const auto& page : reference.pages) {
        if (page.pixelsRead) {
          const PageDecodeResult decoded = DecodeTiffPage(tif, std::uint64_t{1} << 30);
          ASSERT_TRUE(decoded.page.has_value());
          // Signed pages go through the codec's own conversion, which reads a
          // grey page's first sample whatever follows it.
          const bool grey =
              (page.photometric == PHOTOMETRIC_MINISWHITE ||
               page.photometric == PHOTOMETRIC_MINISBLACK) &&
              (page.samplesPerPixel == 1 || (page.signedSamples && page.extraSamples == 0));
          if (grey && page.bitsPerSample == 1) {
            EXPECT_EQ(decoded.page->format, PixelFormat::Bilevel);
          } else if (grey) {
            EXPECT_EQ(decoded.page->format, PixelFormat::Gray8);
          } else {
            EXPECT_TRUE(decoded.page->format == PixelFormat::Rgb32 ||
                        decoded.page->format == PixelFormat::Argb32);
            EXPECT_EQ(decoded.page->format == PixelFormat::Argb32, page.translucent);
          }
          ++checked;
        }
        if (!TIFFReadDirectory(tif)) break;
      }
      TIFFClose(tif);
    }
  }
  EXPECT_GT(checked, 0);
}

// Every page of every file libtiff decodes in full (every strip or tile of
// every directory, as tiffcp -c none copies them) must be shown, with nothing
// reported. Run on a folder outside the repository by setting
// TAVIK_TIFF_CORPUS (e.g. a larger public corpus); skipped otherwise.
TEST(Corpus, EveryFileLibtiffDecodesIsShown) {
  const char* folder = std::getenv("TAVIK_TIFF_CORPUS");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "TAVIK_TIFF_CORPUS is not set";
  // Any error while walking the directories (a broken link after the last
  // page, say) makes the file one libtiff does not decode in full.
  static bool failed = false;
  int decodable = 0, shown = 0;
  for (const auto& path : FilesUnder(folder, false)) {
    failed = false;
    TIFFSetErrorHandler([](const char*, const char*, va_list) { failed = true; });
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) continue;
    bool full = true;
    std::uint32_t pages = 0;
    do {
      ++pages;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    full = !failed;
    for (std::uint32_t index = 0; index < pages && full; ++index) {
      full = testing::SamplesReadable(path, index, true);
    }
    if (!full) continue;
    ++decodable;
    auto image = Image::Create(OpenImageFile);
    std::string why;
    std::uint32_t count = 0;
    if (image->Open(path) != Status::Ok ||
        image->GetFrameCount(kFrameDimensionPage, &count) != Status::Ok || count != pages) {
      why = "not opened as a TIFF of " + std::to_string(pages) + " pages";
    }
    for (std::uint32_t index = 0; index < count && why.empty(); ++index) {
      FrameInfo info;
      image->SelectActiveFrame(kFrameDimensionPage, index);
      image->GetFrameInfo(&info);
      Framebuffer target(64, 64);
      image->DrawScaled(target, 0, 0, 64, 64);
    }
    while (auto problem = image->TakeProblem()) why = why.empty() ? problem->message : why;
    if (why.empty()) {
      ++shown;
    } else {
      ADD_FAILURE() << path << ": " << why;
    }
  }
  std::printf("%s: %d files libtiff decodes in full, %d of them shown\n", folder, decodable, shown);
}

// Files found by fuzzing another decoder (divide by zero, endless loops, huge
// allocations, out-of-range reads). Each must open or be refused, and every
// page it has must draw or be reported, without a crash, a hang or an
// exhausted machine; the sanitizer build checks memory on the way. The page
// budget is lowered so a fuzzed page claiming gigapixels is refused quickly.
TEST(Corpus, FuzzedFilesOpenWithoutHarm) {
  ASSERT_EQ(::setenv("TAVIKVIEW_MAX_PAGE_MB", "256", 1), 0);
  int files = 0, opened = 0, pages = 0, drawn = 0;
  for (const auto& path : FilesUnder(kCorpus / "fuzz_images", false)) {
    SCOPED_TRACE(path);
    ++files;
    auto image = Image::Create(OpenImageFile);
    ASSERT_NE(image, nullptr);
    if (image->Open(path) != Status::Ok) {
      EXPECT_TRUE(image->TakeProblem().has_value());
      continue;
    }
    ++opened;
    std::uint32_t count = 0;
    ASSERT_EQ(image->GetFrameCount(kFrameDimensionPage, &count), Status::Ok);
    for (std::uint32_t index = 0; index < count; ++index) {
      ++pages;
      ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, index), Status::Ok);
      Framebuffer target(96, 96);
      if (image->DrawScaled(target, 0, 0, 96, 96) == Status::Ok) ++drawn;
    }
    while (image->TakeProblem()) {
    }
  }
  ::unsetenv("TAVIKVIEW_MAX_PAGE_MB");
  std::printf("fuzzed files: %d, %d opened, %d pages, %d drawn without a reported problem\n", files,
              opened, pages, drawn);
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tavik
