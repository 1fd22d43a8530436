// Runs the tavikview-render binary as a user would and checks its exit status,
// its JSON Lines state, its error line and its PNG.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/wait.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/damaged_tiff.h"
#include "tests/support/tiff_writer.h"
#include "tests/tools/png_file.h"
#include "tests/tools/run_render.h"

namespace tavik {
namespace {

using testing::ReadFile;
using testing::RunResult;

RunResult RunRender(const std::vector<std::string>& args) {
  return testing::RunProgram(TAVIKVIEW_RENDER, args);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text of a key's value in a flat JSON record: a number, a string, or an
// array or object up to its closing bracket.
std::string Field(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t start = line.find(tag);
  if (start == std::string::npos) return "<missing " + key + ">";
  std::size_t i = start + tag.size();
  const std::size_t valueStart = i;
  int depth = 0;
  bool inString = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  return line.substr(valueStart, i - valueStart);
}

using testing::Png;
using testing::ReadPng;

// Three pages of different sizes and resolutions: 850 x 1100 at 100 dpi, a fax-like
// 800 x 600 at 200 x 100 dpi (corrected to 400 x 600), and a 300 x 300 grey page.
std::string ThreePageFile() {
  const std::string path = testing::TempPath("cli-three.tif");
  const bool written = testing::WriteTiff(
      path, {{.width = 850,
              .height = 1100,
              .kind = testing::PageKind::Bilevel,
              .xDpi = 100.0f,
              .yDpi = 100.0f,
              .compression = 4},
             {.width = 800,
              .height = 600,
              .kind = testing::PageKind::Bilevel,
              .xDpi = 200.0f,
              .yDpi = 100.0f,
              .compression = 3},
             {.width = 300, .height = 300, .kind = testing::PageKind::Gray8, .compression = 5}});
  EXPECT_TRUE(written);
  return path;
}

TEST(RenderCli, ReportsStateAfterOpenAndEachOp) {
  const std::string file = ThreePageFile();
  const RunResult r = RunRender(
      {"--state", "-", "--do", "next,zoomin,resize:300x200,vscroll:5:10,paint,last,fit", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  const char* ops[] = {"open",         "next",  "zoomin", "resize:300x200",
                       "vscroll:5:10", "paint", "last",   "fit"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Field(lines[i], "op"), std::string("\"") + ops[i] + "\"");
  }
  // Open: three pages, the first fitted and centred, drawn once by the load and once by the fit.
  EXPECT_EQ(Field(lines[0], "pages"), "3");
  EXPECT_EQ(Field(lines[0], "image"), "[850,1100]");
  EXPECT_EQ(Field(lines[0], "display"), "[463,600]");
  EXPECT_EQ(Field(lines[0], "origin"), "[168,0]");
  EXPECT_EQ(Field(lines[0], "zoom"), "54.54545454545455");
  EXPECT_EQ(Field(lines[0], "draws"), "2");
  EXPECT_EQ(Field(lines[0], "clears"), "2");
  // Next: the fax page (800 x 600 at 200 x 100 dpi, corrected 400 x 600) has
  // another size, so it is fitted from its own: 400 x 600 at 100%.
  EXPECT_EQ(Field(lines[1], "page"), "1");
  EXPECT_EQ(Field(lines[1], "image"), "[400,600]");
  EXPECT_EQ(Field(lines[1], "display"), "[400,600]");
  EXPECT_EQ(Field(lines[1], "origin"), "[200,0]");
  EXPECT_EQ(Field(lines[1], "zoom"), "100");
  EXPECT_EQ(Field(lines[1], "zoomed"), "false");
  // Zoom in steps from that fit: 440 x 660 at 110%.
  EXPECT_EQ(Field(lines[2], "zoomed"), "true");
  EXPECT_EQ(Field(lines[2], "image"), "[400,600]");
  EXPECT_EQ(Field(lines[2], "zoom"), "110");
  EXPECT_EQ(Field(lines[2], "display"), "[440,660]");
  // A smaller window: both bars, each taking its room from the client.
  EXPECT_EQ(Field(lines[3], "client"), "[283,183]");
  EXPECT_EQ(Field(lines[3], "flags"), "[true,true]");
  EXPECT_EQ(Field(lines[3], "vbar"),
            "{\"shown\":true,\"min\":0,\"max\":660,\"page\":183,\"pos\":238}");
  EXPECT_EQ(Field(lines[3], "hbar"),
            "{\"shown\":true,\"min\":0,\"max\":440,\"page\":283,\"pos\":78}");
  // Dragging the thumb to 10 puts the page's top edge at -10.
  EXPECT_EQ(Field(lines[4], "origin"), "[-78,-238]");
  EXPECT_EQ(Field(lines[4], "scroll"), "[0,228]");
  EXPECT_EQ(Field(lines[4], "vbar"),
            "{\"shown\":true,\"min\":0,\"max\":660,\"page\":183,\"pos\":10}");
  // Paint draws with clearing; the scroll drew without.
  const int drawsBeforeScroll = std::stoi(Field(lines[3], "draws"));
  EXPECT_EQ(std::stoi(Field(lines[4], "draws")), drawsBeforeScroll + 1);
  EXPECT_EQ(Field(lines[4], "clears"), Field(lines[3], "clears"));
  EXPECT_EQ(std::stoi(Field(lines[5], "draws")), drawsBeforeScroll + 2);
  EXPECT_EQ(std::stoi(Field(lines[5], "clears")), std::stoi(Field(lines[3], "clears")) + 1);
  // Last, then fit: the grey page fitted into the whole window, bars gone.
  EXPECT_EQ(Field(lines[6], "page"), "2");
  EXPECT_EQ(Field(lines[7], "zoomed"), "false");
  EXPECT_EQ(Field(lines[7], "flags"), "[false,false]");
  EXPECT_EQ(Field(lines[7], "client"), "[300,200]");
  EXPECT_EQ(Field(lines[7], "display"), "[200,200]");
  EXPECT_EQ(Field(lines[7], "origin"), "[50,0]");
}

TEST(RenderCli, BarThicknessComesFromBars) {
  const RunResult r = RunRender({"--bars", "30x11", "--client", "300x200", "--state", "-", "--do",
                                 "zoomin,zoomin,zoomin,zoomin,zoomin", ThreePageFile()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 6u);
  // 850 x 1100 at 18.1...% + 50 = 68.1...%: 579 x 750, both bars.
  EXPECT_EQ(Field(lines.back(), "flags"), "[true,true]");
  EXPECT_EQ(Field(lines.back(), "client"), "[270,189]");
}

// The thumb position travels in full: a page more than 32767 pixels tall
// scrolls to a thumb position beyond 16 bits.
TEST(RenderCli, ThumbPositionsBeyondSixteenBitsArrive) {
  const std::string path = testing::TempPath("tall.tif");
  ASSERT_TRUE(testing::WriteTiff(
      path, {{.width = 100, .height = 10000, .kind = testing::PageKind::Gray8}}));
  std::string ops;
  for (int i = 0; i < 60; ++i) ops += "zoomin,";
  ops += "vscroll:5:40000";
  const RunResult r = RunRender({"--state", "-", "--do", ops, path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 62u);
  const std::string& last = lines.back();
  EXPECT_NE(Field(last, "vbar").find("\"pos\":40000}"), std::string::npos) << last;
  // The page's top edge sits at minus the thumb position.
  const std::string origin = Field(last, "origin");
  const std::string scroll = Field(last, "scroll");
  const int originY = std::stoi(origin.substr(origin.find(',') + 1));
  const int scrollY = std::stoi(scroll.substr(scroll.find(',') + 1));
  EXPECT_EQ(originY + scrollY, -40000) << last;
}

TEST(RenderCli, PngShowsTheClientAreaAsTheWindowShowsIt) {
  const std::string file = ThreePageFile();
  const std::string png = testing::TempPath("fitted.png");
  RunResult r = RunRender({"--png", png, file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Png fitted = ReadPng(png);
  ASSERT_EQ(fitted.width, 800u);
  ASSERT_EQ(fitted.height, 600u);
  // White margins left and right of the fitted page (463 x 600 at x = 168), and page pixels in it.
  EXPECT_EQ(fitted.at(0, 300), 0xFFFFFFu);
  EXPECT_EQ(fitted.at(167, 300), 0xFFFFFFu);
  EXPECT_EQ(fitted.at(631, 300), 0xFFFFFFu);
  bool dark = false;
  for (std::uint32_t x = 168; x < 631; ++x) dark = dark || (fitted.at(x, 300) & 0xFF) < 128;
  EXPECT_TRUE(dark);

  // After a resize to a larger window the PNG has the new client size.
  r = RunRender({"--png", png, "--do", "resize:900x700", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Png grown = ReadPng(png);
  EXPECT_EQ(grown.width, 900u);
  EXPECT_EQ(grown.height, 700u);
}

// A file that cannot be shown: a white page in the outputs, which are written
// all the same, the reason on standard error, and status 3.
TEST(RenderCli, UndecodableFileShowsAWhitePageAndEndsWithThree) {
  const std::string text = testing::TempPath("not-an-image.tif");
  std::ofstream(text) << "this is not a TIFF file\n";
  const struct {
    std::string file;
    const char* reason;
  } cases[] = {{text, "not an image TavikView can read"},
               {testing::TempPath("does-not-exist.tif"), "the file does not exist"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string png = testing::TempPath("white.png");
    const RunResult r = RunRender({"--state", "-", "--png", png, "--do", "next,zoomin", c.file});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "tavikview-render: " + c.file + ": " + c.reason + "\n");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Field(lines[0], "pages"), "0");
    EXPECT_EQ(Field(lines[0], "image"), "[1,1]");
    EXPECT_EQ(Field(lines[0], "display"), "[600,600]");
    const Png white = ReadPng(png);
    ASSERT_EQ(white.width, 800u);
    bool allWhite = true;
    for (std::uint32_t y = 0; y < white.height; ++y) {
      for (std::uint32_t x = 0; x < white.width; ++x)
        allWhite = allWhite && white.at(x, y) == 0xFFFFFFu;
    }
    EXPECT_TRUE(allWhite);
  }
}

// The damaged 16-bit RGBA LZW page: the one problem on standard error as one
// line, status 3, and the state and the picture of what could be read written.
TEST(RenderCli, DamagedPageIsToldAndEndsWithThree) {
  const std::string file = testing::TempPath("damaged-rgba16.tif");
  const auto damaged = testing::WriteDamagedRgba16(file);
  ASSERT_TRUE(damaged.has_value());
  const std::string png = testing::TempPath("damaged.png");
  const std::string state = testing::TempPath("damaged.jsonl");
  const RunResult r =
      RunRender({"--client", "512x400", "--state", state, "--png", png, "--do", "paint", file});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err,
            "tavikview-render: " + file + ": page 1 is damaged; only part of it could be shown\n");
  std::ifstream stateFile(state);
  std::stringstream stateText;
  stateText << stateFile.rdbuf();
  EXPECT_EQ(Lines(stateText.str()).size(), 2u);
  const Png picture = ReadPng(png);
  ASSERT_EQ(picture.width, 512u);
  ASSERT_EQ(picture.height, 400u);
  // At 100% the page fills the client area: intact strips show the page, the
  // strips that could not be read are white.
  EXPECT_EQ(picture.at(7, 5), testing::DamagedPagePixel(7, 5) & 0xFFFFFFu);
  EXPECT_EQ(picture.at(7, damaged->firstBadRow), 0xFFFFFFu);
  EXPECT_EQ(picture.at(7, damaged->height - 1),
            testing::DamagedPagePixel(7, damaged->height - 1) & 0xFFFFFFu);
}

// Pages of different shapes are each laid out from their own size: fitted and
// zoomed, every page's rectangle has its proportions.
TEST(RenderCli, PagesOfDifferentSizesAreShownUndistorted) {
  const std::string file = testing::TempPath("mixed.tif");
  ASSERT_TRUE(testing::WriteTiff(
      file, {{.width = 1200, .height = 1600, .kind = testing::PageKind::Bilevel},
             {.width = 1600, .height = 600, .kind = testing::PageKind::Bilevel},
             {.width = 1000, .height = 1000, .kind = testing::PageKind::Bilevel}}));
  const RunResult r =
      RunRender({"--state", "-", "--do", "next,next,zoomin,prev,prev,last,fit,first", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 9u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    int imageW = 0, imageH = 0, displayW = 0, displayH = 0;
    ASSERT_EQ(std::sscanf(Field(line, "image").c_str(), "[%d,%d]", &imageW, &imageH), 2);
    ASSERT_EQ(std::sscanf(Field(line, "display").c_str(), "[%d,%d]", &displayW, &displayH), 2);
    const int page = std::stoi(Field(line, "page"));
    const int sizes[][2] = {{1200, 1600}, {1600, 600}, {1000, 1000}};
    EXPECT_EQ(imageW, sizes[page][0]);
    EXPECT_EQ(imageH, sizes[page][1]);
    // The display rectangle keeps the page's proportions, up to whole pixels.
    EXPECT_LE(std::abs(static_cast<long>(displayW) * imageH - static_cast<long>(displayH) * imageW),
              static_cast<long>(imageW) + imageH);
  }
}

// page:N goes straight to page N: a damaged page between is never decoded, so
// nothing is reported, while stepping through it is told; a number past the last
// page changes nothing.
TEST(RenderCli, PageOpShowsOnlyThatPage) {
  const std::string file = testing::TempPath("page-op.tif");
  const testing::PageSpec noise{.width = 256,
                                .height = 256,
                                .compression = 5,
                                .rowsPerStrip = 8,
                                .pixel = testing::DamagedPagePixel};
  ASSERT_TRUE(testing::WriteTiff(file, {noise, noise, noise}));
  {
    // Overwrite the middle of the second page's strip data.
    TIFF* tif = TIFFOpen(file.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    ASSERT_TRUE(TIFFSetDirectory(tif, 1));
    const std::uint32_t strips = TIFFNumberOfStrips(tif);
    const std::uint64_t from = TIFFGetStrileOffset(tif, strips / 2);
    TIFFClose(tif);
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(from));
    const std::string junk(4000, '\xFF');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    ASSERT_TRUE(out.good());
  }
  const struct {
    const char* ops;
    int exitCode;
    const char* page;  // zero-based, as the state reports it
  } cases[] = {
      {"page:3", 0, "2"}, {"page:3,page:1", 0, "0"}, {"page:4", 0, "0"},
      {"page:2", 3, "1"}, {"next,next", 3, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ops);
    const RunResult r = RunRender({"--state", "-", "--do", c.ops, file});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err.empty(), c.exitCode == 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Field(lines.back(), "page"), c.page);
  }
}

// The bundled sample: three pages; the fax page's 204 x 98 dpi pixels are
// corrected to the proportions of the paper.
TEST(RenderCli, BundledSampleOpensWithItsFaxPageCorrected) {
  const RunResult r = RunRender({"--state", "-", "--do", "next,fit,last,fit", TAVIK_SAMPLE});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Field(lines[0], "pages"), "3");
  EXPECT_EQ(Field(lines[0], "image"), "[2480,3508]");
  EXPECT_EQ(Field(lines[2], "image"), "[830,1143]");
  EXPECT_EQ(Field(lines[2], "display"), "[435,600]");
  EXPECT_EQ(Field(lines[4], "image"), "[1500,1000]");
}

// actual: the fax page at 100% of its corrected size, as the core's command gives it.
TEST(RenderCli, ActualShowsTheCorrectedPageAtOneHundredPercent) {
  const RunResult r = RunRender({"--state", "-", "--do", "next,actual,zoomin", TAVIK_SAMPLE});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Field(lines[2], "zoom"), "100");
  EXPECT_EQ(Field(lines[2], "zoomed"), "true");
  EXPECT_EQ(Field(lines[2], "display"), "[830,1143]");
  EXPECT_EQ(Field(lines[2], "flags"), "[true,true]");
  EXPECT_EQ(Field(lines[3], "zoom"), "110");
}

// rotate:*: the fax page turned, its corrected size exchanged; the turn stays
// with the page across a page change, and rotate:cw:all turns the pages after.
TEST(RenderCli, RotateTurnsThePageAndItsCorrectedSize) {
  const RunResult r =
      RunRender({"--state", "-", "--do", "next,rotate:cw,first,next,rotate:ccw,rotate:ccw:all,last",
                 TAVIK_SAMPLE});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(Field(lines[2], "image"), "[1143,830]");
  EXPECT_EQ(Field(lines[3], "image"), "[2480,3508]");
  EXPECT_EQ(Field(lines[4], "image"), "[1143,830]");
  EXPECT_EQ(Field(lines[5], "image"), "[830,1143]");
  EXPECT_EQ(Field(lines[6], "image"), "[1143,830]");
  EXPECT_EQ(Field(lines[7], "image"), "[1000,1500]");
}

// --thumbnail: exactly the fitted page, no margins, its translucency kept as
// straight alpha; usage mistakes exit 2 and write nothing.
TEST(RenderCli, ThumbnailIsTheFittedPageWithItsAlpha) {
  const std::string tiff = testing::TempPath("translucent.tif");
  ASSERT_TRUE(testing::WriteTiff(tiff, {{.width = 120,
                                         .height = 60,
                                         .kind = testing::PageKind::Rgba8,
                                         .pixel = [](std::uint32_t x, std::uint32_t) {
                                           return x < 60 ? 0x80FF0000u
                                                         : 0xFF0000FFu;  // half-covering red | blue
                                         }}}));
  const std::string png = testing::TempPath("thumb.png");
  const RunResult run = RunRender({"--thumbnail", "48", "--png", png, tiff});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Png thumb = ReadPng(png);
  EXPECT_EQ(thumb.width, 48u);
  EXPECT_EQ(thumb.height, 24u);
  ASSERT_TRUE(thumb.alpha);
  EXPECT_NEAR(thumb.alphaAt(5, 12), 128, 1);
  EXPECT_EQ(thumb.at(5, 12) & 0xFF0000, 0xFF0000u);
  EXPECT_EQ(thumb.alphaAt(40, 12), 255);
  EXPECT_EQ(thumb.at(40, 12), 0x0000FFu);

  // A sliver of a page, which fits to no rows, keeps one.
  const std::string sliver = testing::TempPath("sliver.tif");
  ASSERT_TRUE(
      testing::WriteTiff(sliver, {{.width = 256, .height = 1, .kind = testing::PageKind::Gray8}}));
  const std::string sliverPng = testing::TempPath("sliver.png");
  ASSERT_EQ(RunRender({"--thumbnail", "64", "--png", sliverPng, sliver}).exitCode, 0);
  const Png thin = ReadPng(sliverPng);
  EXPECT_EQ(thin.width, 64u);
  EXPECT_EQ(thin.height, 1u);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--thumbnail", "0", "--png", png, tiff},
        {"--thumbnail", "64", tiff},
        {"--thumbnail", "64", "--png", png, "--do", "next", tiff}}) {
    const std::string fresh = testing::TempPath("none.png");
    std::vector<std::string> withFresh = args;
    std::replace(withFresh.begin(), withFresh.end(), png, fresh);
    const RunResult bad = RunRender(withFresh);
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_EQ(Lines(bad.err).size(), 1u) << bad.err;
  }
}

TEST(RenderCli, BadUsageExitsTwoWithOneLine) {
  const std::string file = ThreePageFile();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--client", "800", file},
      {"--client", "800x600junk", file},
      {"--client", "4294967296x600", file},
      {"--do", "next,,prev", file},
      {"--do", "hscroll:1:99999999999", file},
      {"--bogus", file},
      {file, file},
      {"--state"},
      {"--pages", "1-2", file},
      {"--export", "out.doc", file},
      {"--export", "out.pdf", "--pages", "0-2", file},
      {"--export", "out.pdf", "--pages", "3-2", file},
      {"--export", "out.pdf", "--png", "out.png", file},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += " " + a;
    SCOPED_TRACE(joined);
    const RunResult r = RunRender(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(RenderCli, UnwritableOutputsFailNamingTheFile) {
  const std::string file = ThreePageFile();
  const std::string missing = testing::TempPath("no-such-dir") + "/x";
  for (const char* option : {"--png", "--state"}) {
    SCOPED_TRACE(option);
    const RunResult r = RunRender({option, missing, file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  }
}

// The program loads Little CMS only when a page carries a profile: such a
// page is still shown in sRGB. Grey 128 in a linear-light RGB space is a
// lighter grey in sRGB, as Little CMS itself converts it.
TEST(RenderCli, APageWithAProfileIsShownInSrgb) {
  cmsCIExyY white{};
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE space = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(linear);
  ASSERT_NE(space, nullptr);
  cmsUInt32Number size = 0;
  ASSERT_TRUE(cmsSaveProfileToMem(space, nullptr, &size));
  std::vector<std::uint8_t> profile(size);
  ASSERT_TRUE(cmsSaveProfileToMem(space, profile.data(), &size));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM toSrgb =
      cmsCreateTransform(space, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  const std::uint8_t stored[3] = {128, 128, 128};
  std::uint8_t expected[3] = {};
  cmsDoTransform(toSrgb, stored, expected, 1);
  cmsDeleteTransform(toSrgb);
  cmsCloseProfile(srgb);
  cmsCloseProfile(space);
  ASSERT_GT(expected[1], 160);

  const std::string tiff = testing::TempPath("linear-light.tif");
  ASSERT_TRUE(testing::WriteTiff(
      tiff, {{.width = 64,
              .height = 48,
              .kind = testing::PageKind::Rgb8,
              .pixel = [](std::uint32_t, std::uint32_t) { return 0xFF808080u; }}}));
  TIFF* tif = TIFFOpen(tiff.c_str(), "r+");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_ICCPROFILE, size, profile.data());
  ASSERT_TRUE(TIFFRewriteDirectory(tif));
  TIFFClose(tif);

  const std::string png = testing::TempPath("linear-light.png");
  const RunResult r = RunRender({"--png", png, tiff});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::uint32_t shown = testing::ReadPng(png).at(400, 300);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(static_cast<int>(shown >> (16 - 8 * c) & 0xFF), expected[c], 2) << c;
  }
}

}  // namespace
}  // namespace tavik
