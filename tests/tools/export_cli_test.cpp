// tavikview-render --export, run as a user runs it: PDF pages at their
// physical size with CCITT and JPEG data passed through (checked with
// poppler's pdfinfo and pdfimages), TIFF pages copied as stored
// (read back through libtiff), the page PNG turned, damaged pages named, and
// the open file never written.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/damaged_tiff.h"
#include "tests/support/tiff_writer.h"
#include "tests/tools/png_file.h"
#include "tests/tools/run_render.h"

namespace tavik {
namespace {

using testing::PageKind;
using testing::PageSpec;
using testing::RunResult;
using testing::TempPath;

// Runs the built render tool with the given arguments; the RunResult carries the exit code and the
// captured standard output and error used below.
RunResult RunRender(const std::vector<std::string>& args) {
  return testing::RunProgram(TAVIKVIEW_RENDER, args);
}

// Tests whether command -v exits with zero for both poppler tools; the PDF tests skip rather than
// fail without them.
bool HavePoppler() {
  return std::system("command -v pdfinfo pdfimages >/dev/null") == 0;
}

// A photo-like page: smooth colour, which JPEG keeps close.
std::uint32_t Photo(std::uint32_t x, std::uint32_t y) {
  // Red follows x and green follows y on a sine and a cosine, each between 28 and 228, and blue
  // ramps with (x + y) / 8 and wraps at 256, so there are no hard edges.
  const auto r = static_cast<std::uint32_t>(128 + 100 * std::sin(x / 23.0));
  const auto g = static_cast<std::uint32_t>(128 + 100 * std::cos(y / 31.0));
  const auto b = (x + y) / 8 % 256;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// A scan: a ring and a bar, black on white.
std::uint32_t Scan(std::uint32_t x, std::uint32_t y) {
  const double dx = x - 300.0;
  const double dy = y - 400.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Ink is a ring between radius 180 and 200 around (300, 400), plus a bar over rows 41 to 59 and
  // columns 31 to 499.
  const bool ink = (d > 180 && d < 200) || (y > 40 && y < 60 && x > 30 && x < 500);
  return ink ? 0xFF000000u : 0xFFFFFFFFu;
}

struct PdfImageRow {
  int page = 0;
  std::string colour;    // pdfimages' "color": gray, rgb, icc...
  std::string encoding;  // pdfimages' "enc": ccitt, jpeg, image...
};

std::vector<PdfImageRow> PdfImages(const std::string& pdf) {
  const RunResult r = testing::RunProgram("pdfimages", {"-list", pdf});
  std::vector<PdfImageRow> rows;
  // The pdfimages -list columns run page, num, type, width, height, color, comp, bpc, enc; the
  // three groups take page, color and enc. The header and its rule do not start with a number, so
  // they never match.
  const std::regex row(R"(^\s*(\d+)\s+\d+\s+\w+\s+\d+\s+\d+\s+(\w+)\s+\d+\s+\d+\s+(\w+))");
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) rows.push_back({std::stoi(m[1]), m[2], m[3]});
  }
  return rows;
}

struct PageInches {
  double width = 0;
  double height = 0;
};

std::vector<PageInches> PdfPageSizes(const std::string& pdf, int pages) {
  // With -f and -l, pdfinfo prints one size line for each page from 1 to pages.
  const RunResult r = testing::RunProgram("pdfinfo", {"-f", "1", "-l", std::to_string(pages), pdf});
  std::vector<PageInches> sizes;
  const std::regex size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, size)) {
      // Sizes come in points, 72 to the inch, so a 600-pixel page at 300 dpi is 144 pts, or 2
      // inches.
      sizes.push_back({std::stod(m[1]) / 72.0, std::stod(m[2]) / 72.0});
    }
  }
  return sizes;
}

// Page `page` (from 0) of a TIFF as libtiff draws it: 0xAARRGGBB, rows from the top.
std::vector<std::uint32_t> TiffPixels(const std::string& path, int page, std::uint32_t* width,
                                      std::uint32_t* height) {
  std::vector<std::uint32_t> pixels;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  // Returns an empty vector when the file does not open, the page does not exist or the read
  // fails; width and height are set only when the page is found.
  if (tif == nullptr) return pixels;
  if (TIFFSetDirectory(tif, static_cast<tdir_t>(page))) {
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, height);
    pixels.resize(std::size_t{*width} * *height);
    // libtiff packs each pixel with red in the low byte, and the comparisons below unpack it that
    // way.
    if (!TIFFReadRGBAImageOriented(tif, *width, *height, pixels.data(), ORIENTATION_TOPLEFT, 0)) {
      pixels.clear();
    }
  }
  TIFFClose(tif);
  return pixels;
}

int TiffPageCount(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return 0;
  const auto count = static_cast<int>(TIFFNumberOfDirectories(tif));
  TIFFClose(tif);
  return count;
}

TEST(ExportPdf, PagesAtTheirPhysicalSizeWithTheirDataAsStored) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) not installed";
  const auto Bilevel = [](std::uint16_t compression, float xDpi, float yDpi) {
    PageSpec page{.width = 600,
                  .height = 800,
                  .kind = PageKind::Bilevel,
                  .xDpi = xDpi,
                  .yDpi = yDpi,
                  .compression = compression,
                  .pixel = Scan};
    page.rowsPerStrip = page.height;  // one strip, as scanners write
    return page;
  };
  // A fax page 1728 pixels across at 204 by 98 dpi, about 8.47 by 11.22 inches.
  PageSpec fax = Bilevel(COMPRESSION_CCITTFAX3, 204, 98);
  fax.width = 1728;
  fax.height = 1100;
  PageSpec g3TwoD = Bilevel(COMPRESSION_CCITTFAX3, 200, 200);
  g3TwoD.group3Options = GROUP3OPT_2DENCODING;
  PageSpec g4Strips = Bilevel(COMPRESSION_CCITTFAX4, 300, 300);
  g4Strips.rowsPerStrip = 50;
  const PageSpec jpegStrips{.width = 700,
                            .height = 500,
                            .kind = PageKind::Rgb8,
                            .xDpi = 150,
                            .yDpi = 150,
                            .compression = COMPRESSION_JPEG,
                            .rowsPerStrip = 64,
                            .jpegYCbCr = true,
                            .pixel = Photo};
  PageSpec jpegTiles = jpegStrips;
  jpegTiles.tileSize = 256;
  // More images on a page than a PDF library's dictionary may hold.
  PageSpec jpegManyTiles = jpegStrips;
  jpegManyTiles.width = 1040;
  jpegManyTiles.height = 1040;
  // That is 1040 / 16 = 65 tiles each way, and 65 x 65 = 4225 tiles on the page.
  jpegManyTiles.tileSize = 16;
  PageSpec jpegRgb = jpegStrips;
  // Without jpegYCbCr, the page is stored as JPEG compression over RGB samples.
  jpegRgb.jpegYCbCr = false;
  const PageSpec lzw{.width = 300,
                     .height = 200,
                     .kind = PageKind::Rgb8,
                     .xDpi = 100,
                     .yDpi = 50,
                     .compression = COMPRESSION_LZW,
                     .pixel = Photo};
  struct Case {
    const char* name;
    PageSpec page;
    const char* encoding;
    double maxMeanError;  // of the image taken back out, per channel, against libtiff's pixels
  };
  // The encoding is how pdfimages names the data: CCITT pages stay ccitt even when their G3 or
  // strip data is coded again, and LZW pages come out as plain images.
  const Case cases[] = {
      {"g4 scan, one strip a page", Bilevel(COMPRESSION_CCITTFAX4, 300, 300), "ccitt", 0},
      {"fax, g3 1-d at 204x98 dpi", fax, "ccitt", 0},
      {"g3 2-d, coded again as g4", g3TwoD, "ccitt", 0},
      {"g4 in strips, coded again as one", g4Strips, "ccitt", 0},
      {"jpeg ycbcr strips, joined", jpegStrips, "jpeg", 2},
      {"jpeg rgb strips, joined", jpegRgb, "jpeg", 2},
      {"jpeg tiles", jpegTiles, "jpeg", 2},
      {"jpeg tiles, 4225 on a page", jpegManyTiles, "jpeg", 2},
      {"lzw rgb, flate", lzw, "image", 0},
  };
  constexpr int kPages = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TempPath numbers every call, so each case gets its own files even though the names repeat.
    const std::string tiff = TempPath("source.tif");
    const std::string pdf = TempPath("export.pdf");
    ASSERT_TRUE(testing::WriteTiff(tiff, std::vector<PageSpec>(kPages, c.page)));
    const RunResult r = RunRender({"--export", pdf, tiff});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const auto images = PdfImages(pdf);
    ASSERT_FALSE(images.empty());
    for (const PdfImageRow& image : images) EXPECT_EQ(image.encoding, c.encoding);
    // The last image listed must be on page 3.
    EXPECT_EQ(images.back().page, kPages);
    // The expected inches: the fax is 1728 / 204 = 8.47 wide and 1100 / 98 = 11.22 high, and each
    // size may differ by 1%.
    const double width = c.page.width / double{*c.page.xDpi};
    const double height = c.page.height / double{*c.page.yDpi};
    const auto sizes = PdfPageSizes(pdf, kPages);
    ASSERT_EQ(sizes.size(), std::size_t{kPages});
    for (const PageInches& size : sizes) {
      EXPECT_NEAR(size.width, width, width * 0.01);
      EXPECT_NEAR(size.height, height, height * 0.01);
    }

    // The last page's first image taken out again: the data went in whole
    // (for tiles, the first tile).
    const std::string taken = TempPath("taken");
    // pdfimages numbers its output from 000, so the first image of page 3 lands in taken-000.png.
    ASSERT_EQ(testing::RunProgram("pdfimages", {"-png", "-f", "3", "-l", "3", pdf, taken}).exitCode,
              0);
    const testing::Png back = testing::ReadPng(taken + "-000.png");
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    const auto source = TiffPixels(tiff, 2, &w, &h);
    // For an untiled page, the larger side makes min() return the page size. jpegTiles (700 x 500
    // with 256-pixel tiles) gives a 256 x 256 first tile.
    const std::uint32_t tile = c.page.tileSize != 0 ? c.page.tileSize : std::max(w, h);
    ASSERT_EQ(back.width, std::min(w, tile));
    ASSERT_EQ(back.height, std::min(h, tile));
    w = back.width;
    h = back.height;
    double error = 0;
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::uint32_t a = back.at(x, y);
        // The source rows span the full page width, so page.width is the stride even when the
        // image taken out is one tile.
        const std::uint32_t b = source[std::size_t{y} * c.page.width + x];  // ABGR
        // back.at holds red in bits 16 to 23, but libtiff's pixel holds it in the low byte, so the
        // channels are paired crosswise.
        error += std::abs(int(a >> 16 & 255) - int(b & 255)) +
                 std::abs(int(a >> 8 & 255) - int(b >> 8 & 255)) +
                 std::abs(int(a & 255) - int(b >> 16 & 255));
      }
    }
    EXPECT_LE(error / (3.0 * w * h), c.maxMeanError);
  }
}

TEST(ExportPdf, AnEmbeddedProfileIsTheImagesColourSpace) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) not installed";
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsUInt32Number size = 0;
  // The first call, with no buffer, only sets size; the second writes the profile into a buffer of
  // that size.
  ASSERT_TRUE(cmsSaveProfileToMem(srgb, nullptr, &size));
  std::vector<std::uint8_t> profile(size);
  ASSERT_TRUE(cmsSaveProfileToMem(srgb, profile.data(), &size));
  cmsCloseProfile(srgb);
  const std::string tiff = TempPath("profiled.tif");
  const std::string pdf = TempPath("profiled.pdf");
  ASSERT_TRUE(testing::WriteTiff(tiff, {{.width = 64,
                                         .height = 48,
                                         .kind = PageKind::Rgb8,
                                         .compression = COMPRESSION_LZW,
                                         .pixel = Photo}}));
  // Opened for update so the profile tag can be set and the page's directory written again with
  // it.
  TIFF* tif = TIFFOpen(tiff.c_str(), "r+");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, size, profile.data());
  ASSERT_TRUE(TIFFRewriteDirectory(tif));
  TIFFClose(tif);

  const RunResult r = RunRender({"--export", pdf, tiff});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto images = PdfImages(pdf);
  ASSERT_EQ(images.size(), 1u);
  // LZW data is not passed through, so the single image is a plain image, but it takes the
  // embedded profile as its colour space.
  EXPECT_EQ(images[0].colour, "icc");
  EXPECT_EQ(images[0].encoding, "image");
}

TEST(ExportTiff, ChosenPagesReadBackAsTheSourcePages) {
  // Pages of every common storage, one after the other.
  std::vector<PageSpec> kinds = {
      {.width = 200,
       .height = 150,
       .kind = PageKind::Bilevel,
       .xDpi = 204,
       .yDpi = 98,
       .compression = COMPRESSION_CCITTFAX4,
       .pixel = Scan},
      {.width = 200,
       .height = 150,
       .kind = PageKind::Bilevel,
       .xDpi = 204,
       .yDpi = 196,
       .compression = COMPRESSION_CCITTFAX3,
       .group3Options = GROUP3OPT_2DENCODING},
      {.width = 120,
       .height = 90,
       .kind = PageKind::Rgb8,
       .compression = COMPRESSION_LZW,
       .pixel = Photo},
      {.width = 130,
       .height = 70,
       .kind = PageKind::Rgb8,
       .compression = COMPRESSION_JPEG,
       .rowsPerStrip = 16,
       .jpegYCbCr = true,
       .pixel = Photo},
      {.width = 64, .height = 40, .kind = PageKind::Palette8, .compression = COMPRESSION_PACKBITS},
      {.width = 50,
       .height = 60,
       .kind = PageKind::Gray16,
       .compression = COMPRESSION_ADOBE_DEFLATE,
       .orientation = ORIENTATION_RIGHTTOP},
      {.width = 100,
       .height = 70,
       .kind = PageKind::Rgba8,
       .compression = COMPRESSION_LZW,
       .tileSize = 32},
      {.width = 90,
       .height = 90,
       .kind = PageKind::Gray8,
       .resolutionUnit = RESUNIT_CENTIMETER,
       .compression = COMPRESSION_JPEG,
       .tileSize = 32,
       .pixel = Photo},
  };
  std::vector<PageSpec> pages;
  // The 24 pages cycle through the eight kinds: page n, counted from 1, is kinds[(n - 1) % 8].
  for (int i = 0; i < 24; ++i) pages.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
  const std::string tiff = TempPath("source.tif");
  const std::string copy = TempPath("pages.tif");
  ASSERT_TRUE(testing::WriteTiff(tiff, pages));

  // --pages counts from 1 and includes both ends, so 10-20 is 11 pages.
  const RunResult r = RunRender({"--export", copy, "--pages", "10-20", tiff});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(TiffPageCount(copy), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("page " + std::to_string(10 + i));
    std::uint32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // Page 10 + i is index 9 + i counted from 0. For i = 0 that is index 9, which is the G3 2-D
    // kind, since 9 % 8 = 1.
    const auto want = TiffPixels(tiff, 9 + i, &w1, &h1);
    const auto got = TiffPixels(copy, i, &w2, &h2);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(h2, h1);
    // Both files go through the same libtiff call, so the vectors match only when each copied page
    // decodes to the same pixels in the same orientation.
    EXPECT_TRUE(got == want);
  }
}

// Points page `page`'s one strip at the last bytes of the file, so its data
// runs past the end: a file cut short where that page's data lay.
bool CutPageData(const std::string& path, int page) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return false;
  const bool found =
      TIFFSetDirectory(tif, static_cast<tdir_t>(page)) && TIFFNumberOfStrips(tif) == 1;
  const std::uint64_t directory = TIFFCurrentDirOffset(tif);
  TIFFClose(tif);
  if (!found) return false;
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(0, std::ios::end);
  // Classic TIFF offsets are 32 bits; WriteTiff writes classic TIFF unless bigTiff is asked for.
  const auto size = static_cast<std::uint32_t>(file.tellg());
  std::uint8_t count[2];
  file.seekg(static_cast<std::streamoff>(directory));
  file.read(reinterpret_cast<char*>(count), 2);
  // A classic TIFF directory is a two-byte little-endian entry count followed by 12-byte entries:
  // tag, type, count, then a four-byte value at byte 8.
  for (int i = 0; i < (count[0] | count[1] << 8); ++i) {
    std::uint8_t entry[12];
    const auto at = static_cast<std::streamoff>(directory + 2 + 12u * static_cast<unsigned>(i));
    file.seekg(at);
    file.read(reinterpret_cast<char*>(entry), 12);
    if ((entry[0] | entry[1] << 8) != TIFFTAG_STRIPOFFSETS) continue;
    // The strip now starts eight bytes before the end, so any strip longer than that runs past it,
    // like a file cut short.
    const std::uint32_t offset = size - 8;  // little-endian, as libtiff writes here
    const char bytes[4] = {char(offset), char(offset >> 8), char(offset >> 16), char(offset >> 24)};
    file.seekp(at + 8);
    file.write(bytes, 4);
    return bool(file);
  }
  return false;
}

TEST(Export, APageNotReadInFullIsNamedAndWhatWasReadIsWritten) {
  const std::string damaged = TempPath("damaged.tif");
  ASSERT_TRUE(testing::WriteDamagedRgba16(damaged));
  const std::string cut = TempPath("cut.tif");
  ASSERT_TRUE(
      testing::WriteTiff(cut, std::vector<PageSpec>(3, {.width = 300,
                                                        .height = 200,
                                                        .kind = PageKind::Bilevel,
                                                        .compression = COMPRESSION_CCITTFAX4,
                                                        .rowsPerStrip = 200,
                                                        .pixel = Scan})));
  // Page 2 (index 1) is the cut one; pages 1 and 3 stay readable.
  ASSERT_TRUE(CutPageData(cut, 1));
  struct Case {
    const char* name;
    std::string source;
    const char* target;
    const char* page;  // named on standard error
    int pages;         // written
  };
  // A cut page still counts toward the pages written, so the TIFF export keeps all three. The
  // trailing space stops page 1 from matching inside page 10.
  const Case cases[] = {
      {"decoded page with damaged data, to pdf", damaged, "out.pdf", "page 1 ", 1},
      {"stored strip cut short, to tiff", cut, "out.tif", "page 2 ", 3},
      {"stored strip cut short, to pdf", cut, "out.pdf", "page 2 ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = TempPath(c.target);
    const RunResult r = RunRender({"--export", out, c.source});
    // Exit status 3 names the damaged page, yet the output file must still exist.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find(c.page), std::string::npos) << r.err;
    EXPECT_EQ(access(out.c_str(), F_OK), 0);
    if (std::string(c.target).ends_with(".tif")) {
      EXPECT_EQ(TiffPageCount(out), c.pages);
    }
  }
}

TEST(Export, NeverWritesTheOpenFile) {
  const std::string file = TempPath("open.tif");
  ASSERT_TRUE(testing::WriteTiff(file, {{.width = 40, .height = 30}}));
  const std::string before = testing::ReadFile(file);
  const std::string link = TempPath("link.tif");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  const std::string folder = file.substr(0, file.rfind('/'));
  const std::string name = file.substr(file.rfind('/') + 1);
  // Four spellings of the one file: its path, a symbolic link to it, a path through /./, and a
  // path that climbs out of its folder and back in through ../ and the folder's name.
  for (const std::string& target :
       {file, link, folder + "/./" + name,
        folder + "/../" + folder.substr(folder.rfind('/') + 1) + "/" + name}) {
    SCOPED_TRACE(target);
    const RunResult r = RunRender({"--export", target, file});
    // Each spelling must be refused with exit status 1 and a message that mentions the open file,
    // and the source bytes must stay unchanged.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("open file"), std::string::npos) << r.err;
    EXPECT_EQ(testing::ReadFile(file), before);
  }
}

TEST(ExportPng, ThePageTurnedAtFullResolutionInTrueProportions) {
  // Page 2 of a fax (204x98 dpi) with a black block at its top-left corner.
  const auto Fax = [](bool marked) {
    return PageSpec{.width = 1728,
                    .height = 1100,
                    .kind = PageKind::Bilevel,
                    .xDpi = 204,
                    .yDpi = 98,
                    .compression = COMPRESSION_CCITTFAX3,
                    .pixel = [marked](std::uint32_t x, std::uint32_t y) {
                      return marked && x < 100 && y < 50 ? 0xFF000000u : 0xFFFFFFFFu;
                    }};
  };
  const std::string fax = TempPath("fax.tif");
  // Only page 2 is marked, so the block shows only if next moved to page 2 before the export.
  ASSERT_TRUE(testing::WriteTiff(fax, {Fax(false), Fax(true)}));
  const std::string png = TempPath("page.png");
  // The actions run in order: the next page, then a clockwise quarter turn, and only then the
  // export.
  const RunResult r = RunRender({"--do", "next,rotate:cw", "--export", png, fax});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const testing::Png page = testing::ReadPng(png);
  // 1100 rows at 98 dpi are 2290 at 204 dpi; a quarter turn lays them across.
  EXPECT_EQ(page.width, 2290u);
  EXPECT_EQ(page.height, 1728u);
  // The top-left block is now at the top-right: 104 pixels high at 204 dpi, 100 wide.
  EXPECT_EQ(page.at(2290 - 50, 50), 0x000000u);
  EXPECT_EQ(page.at(2290 - 110, 50), 0xFFFFFFu);
  EXPECT_EQ(page.at(2290 - 50, 110), 0xFFFFFFu);
  EXPECT_EQ(page.at(50, 50), 0xFFFFFFu);
}

}  // namespace
}  // namespace tavik
