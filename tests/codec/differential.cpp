/*
 * Checks every page of one file against libtiff's own reading and counts each outcome in a
 * DifferentialTally. Each page is drawn through Image at full size and compared with the pixels
 * from ReadReference. Pages the direct reading cannot give fall back to the memory-mapped reading,
 * ReadReference(path, true), or to the codec's own conversion. ExpectDecodedPageEquals separately
 * checks DecodeTiffPage's output before any drawing. DecodedPixel turns every PixelFormat into one
 * 32-bit word for comparison, and ChannelDifference measures the gap between two such words.
 */
#include "tests/codec/differential.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/codecs/codec_list.h"
#include "platform/image/image.h"
#include "platform/raster/framebuffer.h"
#include "platform/tiff/tiff_decode.h"
#include "tests/codec/libtiff_reference.h"

namespace tavik::testing {
namespace {

// The decoder's own output, before any drawing, must equal libtiff's pixels
// exactly (grey pages have no alpha, so their 8-bit form loses nothing).
void ExpectDecodedPageEquals(const std::string& path, std::uint32_t index,
                             const ReferencePage& expected, bool mapped) {
  // In libtiff's mode string, "m" turns memory mapping off, so mapped=true opens the file with
  // mapping allowed.
  TIFF* tif = TIFFOpen(path.c_str(), mapped ? "r" : "rm");
  ASSERT_NE(tif, nullptr);
  ASSERT_TRUE(TIFFSetDirectory(tif, static_cast<tdir_t>(index)));
  const PageDecodeResult decoded = DecodeTiffPage(tif, std::uint64_t{1} << 30);
  TIFFClose(tif);
  ASSERT_TRUE(decoded.page.has_value());
  const DecodedPage& page = *decoded.page;
  ASSERT_EQ(page.width, expected.width);
  ASSERT_EQ(page.height, expected.height);
  for (std::uint32_t y = 0; y < page.height; ++y) {
    for (std::uint32_t x = 0; x < page.width; ++x) {
      // The reference is stored row-major, so pixel (x, y) sits at y * width + x.
      const std::uint32_t want = expected.premultiplied[std::size_t{y} * page.width + x];
      const std::uint32_t got = DecodedPixel(page, x, y);
      if (got != want) {
        ADD_FAILURE() << "decoded pixel (" << x << ", " << y << ") is " << std::hex << got
                      << ", libtiff reads " << want;
        // Only the first mismatch is reported, so one bad page adds one failure rather than one
        // per pixel.
        return;
      }
    }
  }
}

}  // namespace

// Returns the largest absolute difference over the four bytes. For example, 0xFF102030 against
// 0xFF10201E differs only in the low byte, 0x30 against 0x1E, which gives 18.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, std::abs(ca - cb));
  }
  return worst;
}

// Widens one decoded pixel to a 32-bit word with alpha in the top byte, so every format compares
// with the reference the same way.
std::uint32_t DecodedPixel(const DecodedPage& page, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* row = page.row(y);
  switch (page.format) {
    case PixelFormat::Bilevel:
      // Bits are read most significant first: x = 10 reads byte 1, bit 5. A set bit gives white
      // and a clear bit gives black.
      return (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
    case PixelFormat::Gray8:
      // Multiplying by 0x010101 copies the grey value into all three colour bytes, so 0x80 becomes
      // 0xFF808080.
      return 0xFF000000u | row[x] * 0x010101u;
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32: {
      std::uint32_t word = 0;
      // memcpy reads the four bytes in native order without needing an aligned uint32_t pointer.
      std::memcpy(&word, row + std::size_t{x} * 4, 4);
      // Rgb32 has its alpha byte forced to opaque. Argb32 is returned as stored.
      return page.format == PixelFormat::Rgb32 ? word | 0xFF000000u : word;
    }
  }
  // This is reached only by a format outside the four listed cases.
  return 0;
}

void CheckAgainstLibtiff(const std::string& path, DifferentialTally* tally) {
  SCOPED_TRACE(path);
  ++tally->files;
  const ReferenceFile reference = ReadReference(path);
  // The mapped reading is made at most once per file and reused for every later page that needs
  // it.
  std::optional<ReferenceFile> mapped;  // read only when needed
  auto image = Image::Create(OpenImageFile);
  ASSERT_NE(image, nullptr);
  const Status opened = image->Open(path);
  // A file libtiff cannot open must also be refused by the codec, and the reported problem must
  // name the path.
  if (!reference.opened) {
    ++tally->refusedFiles;
    EXPECT_NE(opened, Status::Ok) << "libtiff refuses this file, the codec should too";
    const auto problem = image->TakeProblem();
    ASSERT_TRUE(problem.has_value()) << "a file that cannot be opened must be reported";
    EXPECT_NE(problem->message.find(path), std::string::npos) << problem->message;
    return;
  }
  ASSERT_EQ(opened, Status::Ok);
  std::uint32_t count = 0;
  ASSERT_EQ(image->GetFrameCount(kFrameDimensionPage, &count), Status::Ok);
  ASSERT_EQ(count, reference.pages.size());
  // A file whose chain is fully readable has nothing to report at open.
  EXPECT_FALSE(image->TakeProblem().has_value());

  for (std::uint32_t index = 0; index < count; ++index) {
    SCOPED_TRACE("page " + std::to_string(index + 1));
    const ReferencePage& expected = reference.pages[index];
    ++tally->pages;
    ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, index), Status::Ok);
    FrameInfo info;
    ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
    EXPECT_EQ(info.width, expected.width);
    EXPECT_EQ(info.height, expected.height);
    EXPECT_FLOAT_EQ(info.xDpi, expected.xDpi);
    EXPECT_FLOAT_EQ(info.yDpi, expected.yDpi);

    const auto w = static_cast<std::int32_t>(info.width);
    const auto h = static_cast<std::int32_t>(info.height);
    // The target is the page's own size, so the draw is 1:1 and target pixels line up with
    // reference indices.
    Framebuffer target(w, h);
    const Status drawn = image->DrawScaled(target, 0, 0, w, h);
    const auto problem = image->TakeProblem();
    const std::vector<std::uint32_t>* want = &expected.overWhite;
    bool translucent = expected.translucent;
    // A page the direct reading gave, with unsigned samples, must draw with Ok and report no
    // problem.
    if (expected.pixelsRead && !expected.signedSamples) {
      EXPECT_EQ(drawn, Status::Ok);
      EXPECT_FALSE(problem.has_value()) << problem->message;
    } else {
      if (!mapped) mapped = ReadReference(path, true);
      ASSERT_EQ(mapped->pages.size(), reference.pages.size());
      const ReferencePage& second = mapped->pages[index];
      const std::string where = path + " page " + std::to_string(index + 1) + ": ";
      // If neither reading gives pixels, or the samples are signed, there is no pixel comparison.
      // A reported problem counts the page as unreadable, and then libtiff must indeed be unable
      // to read its samples. Otherwise the page counts as own conversion and must draw Ok.
      if (!second.pixelsRead || expected.signedSamples) {
        // Beyond libtiff's RGBA interface: shown by the codec's own conversion,
        // unless libtiff cannot read the samples at all.
        if (problem.has_value()) {
          ++tally->unreadable;
          tally->pageLines.push_back(where + "refused: " + problem->message);
          EXPECT_NE(problem->message.find("page " + std::to_string(index + 1)), std::string::npos)
              << problem->message;
          EXPECT_FALSE(SamplesReadable(path, index))
              << "libtiff reads this page's samples, so it must be shown: " << problem->message;
        } else {
          ++tally->ownConversion;
          tally->pageLines.push_back(where + "shown by the codec's own conversion (" +
                                     expected.layout + ")");
          EXPECT_EQ(drawn, Status::Ok);
        }
        continue;
      }
      // libtiff reads it only through a memory map: the direct reading must
      // show it as that reading does.
      ASSERT_FALSE(problem.has_value()) << problem->message;
      want = &second.overWhite;
      translucent = second.translucent;
      // These pages go on to be counted as exact or within tolerance as well, so readBeyondLibtiff
      // is a subset of those counts.
      ++tally->readBeyondLibtiff;
    }
    tally->pageLines.push_back(path + " page " + std::to_string(index + 1) +
                               ": shown as libtiff's RGBA interface reads it (" + expected.layout +
                               ")");

    int worst = 0;
    std::int32_t firstX = -1, firstY = -1;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t expectedPixel =
            (*want)[static_cast<std::size_t>(y) * info.width + static_cast<std::size_t>(x)];
        const int difference = ChannelDifference(target.pixel(x, y), expectedPixel);
        if (difference > 0 && firstX < 0) {
          firstX = x;
          firstY = y;
        }
        worst = std::max(worst, difference);
      }
    }
    // The decoder opens the file with mapping allowed exactly when only the mapped reading
    // supplied pixels.
    ExpectDecodedPageEquals(path, index, expected.pixelsRead ? expected : mapped->pages[index],
                            !expected.pixelsRead);
    // Pages matched against the mapped reading get no tolerance: any difference fails.
    if (!expected.pixelsRead && worst != 0) {
      ADD_FAILURE() << "differs from libtiff's mapped reading by up to " << worst;
    } else if (worst == 0) {
      ++tally->exact;
    } else if (worst <= 1 && translucent) {
      ++tally->withinTolerance;
    } else {
      ADD_FAILURE() << "pixels differ from libtiff by up to " << worst << " first at (" << firstX
                    << ", " << firstY << "): drawn " << std::hex << target.pixel(firstX, firstY)
                    << ", libtiff "
                    << (*want)[static_cast<std::size_t>(firstY) * info.width +
                               static_cast<std::size_t>(firstX)];
    }
  }
}

}  // namespace tavik::testing
