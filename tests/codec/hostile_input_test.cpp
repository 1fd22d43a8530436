// Paths and files that must never crash, hang or exhaust the viewer. Each case
// checks what the user sees: the open status, one problem naming the file (and
// the page), and a white page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/view_driver.h"
#include "core/view_state.h"
#include "platform/codecs/codec_list.h"
#include "platform/image/file_access.h"
#include "platform/image/image.h"
#include "platform/raster/page_budget.h"
#include "platform/window/sim_window.h"
#include "tests/support/damaged_tiff.h"
#include "tests/support/scoped_env.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using testing::ScopedEnv;

namespace fs = std::filesystem;
using testing::PageKind;
using testing::PageSpec;
using testing::TempPath;
using testing::WriteTiff;

constexpr Argb kOpaqueBlack = 0xFF000000u;

std::vector<ImageProblem> TakeAll(Image& image) {
  std::vector<ImageProblem> problems;
  while (auto problem = image.TakeProblem()) problems.push_back(std::move(*problem));
  return problems;
}

bool AllPixels(const Framebuffer& canvas, Argb colour) {
  for (std::int32_t y = 0; y < canvas.height(); ++y) {
    for (std::int32_t x = 0; x < canvas.width(); ++x) {
      if (canvas.pixel(x, y) != colour) return false;
    }
  }
  return true;
}

// Opens `path` in the viewer on a window painted black beforehand: whatever the
// viewer paints white, it painted.
struct ShownInViewer {
  std::uint32_t pages = 0;
  bool white = false;
  std::vector<ImageProblem> problems;
};

ShownInViewer ShowInViewer(const std::string& path) {
  SimWindow window(160, 120);
  for (std::int32_t y = 0; y < 120; ++y) {
    for (std::int32_t x = 0; x < 160; ++x) window.Canvas().row(y)[x] = kOpaqueBlack;
  }
  ViewDriver view(OpenImageFile);
  view.InitialUpdate(&window, path);
  ShownInViewer shown;
  shown.pages = view.State().pageCount;
  shown.white = AllPixels(window.Canvas(), kOpaqueWhite);
  shown.problems = view.TakeProblems();
  return shown;
}

// A file refused at open: the status, exactly one problem naming the file with
// the reason, and in the viewer no pages and a white window.
void ExpectRefused(const std::string& path, Status expected) {
  SCOPED_TRACE(path);
  auto image = Image::Create(OpenImageFile);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Open(path), expected);
  EXPECT_FALSE(image->HasImage());
  const auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, expected);
  EXPECT_NE(problems[0].message.find(DisplayPath(path)), std::string::npos) << problems[0].message;
  EXPECT_NE(problems[0].message.find(StatusText(expected)), std::string::npos)
      << problems[0].message;

  const ShownInViewer shown = ShowInViewer(path);
  EXPECT_EQ(shown.pages, 0u);
  EXPECT_TRUE(shown.white);
  ASSERT_EQ(shown.problems.size(), 1u);
  EXPECT_EQ(shown.problems[0].status, expected);
}

std::string WriteBytes(const std::string& name, const std::string& bytes) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string SmallTiff(const std::string& name) {
  const std::string path = TempPath(name);
  EXPECT_TRUE(WriteTiff(path, {{.width = 40, .height = 30}, {.width = 30, .height = 40}}));
  return path;
}

void HideTag(const std::string& path, std::uint64_t directory, std::uint16_t tag);

struct RefusedCase {
  const char* what;
  std::function<std::string()> makePath;
  Status expected;
};

// Every path is refused before a byte is read: a FIFO opened for reading would
// block until a writer comes, and /dev/zero never ends, so reaching the decoder
// with either would hang the test.
TEST(HostileInput, PathsThatAreNotReadableImagesAreRefused) {
  const std::vector<RefusedCase> cases = {
      {"missing file", [] { return TempPath("missing.tif"); }, Status::NotFound},
      {"missing folder", [] { return TempPath("no-such-folder") + "/page.tif"; }, Status::NotFound},
      {"directory",
       [] {
         const std::string path = TempPath("folder.tif");
         fs::create_directory(path);
         return path;
       },
       Status::NotAFile},
      {"FIFO",
       [] {
         const std::string path = TempPath("pipe.tif");
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
       },
       Status::NotAFile},
      {"character device", [] { return std::string("/dev/zero"); }, Status::NotAFile},
      {"symlink to a directory",
       [] {
         const std::string path = TempPath("link-to-folder.tif");
         fs::create_directory_symlink(fs::temp_directory_path(), path);
         return path;
       },
       Status::NotAFile},
      {"symlink to a FIFO",
       [] {
         const std::string fifo = TempPath("linked-pipe");
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         const std::string path = TempPath("link-to-pipe.tif");
         fs::create_symlink(fifo, path);
         return path;
       },
       Status::NotAFile},
      {"symlink to /dev/zero",
       [] {
         const std::string path = TempPath("link-to-zero.tif");
         fs::create_symlink("/dev/zero", path);
         return path;
       },
       Status::NotAFile},
      {"dangling symlink",
       [] {
         const std::string path = TempPath("dangling.tif");
         fs::create_symlink(TempPath("gone.tif"), path);
         return path;
       },
       Status::NotFound},
      {"empty file", [] { return WriteBytes("empty.tif", ""); }, Status::EmptyFile},
      {"not an image", [] { return WriteBytes("notes.tif", "just some text\n"); },
       Status::UnknownFormat},
      {"TIFF header only",
       [] {
         const std::string path = SmallTiff("header-only.tif");
         fs::resize_file(path, 8);
         return path;
       },
       Status::Damaged},
      {"truncated inside the first directory",
       [] {
         const std::string path = SmallTiff("cut-directory.tif");
         TIFF* tif = TIFFOpen(path.c_str(), "r");
         const auto firstDirectory = TIFFCurrentDirOffset(tif);
         TIFFClose(tif);
         fs::resize_file(path, firstDirectory + 6);
         return path;
       },
       Status::Damaged},
      {"first directory lacks the page height",
       [] {
         const std::string path = SmallTiff("no-height.tif");
         TIFF* tif = TIFFOpen(path.c_str(), "r");
         const auto firstDirectory = TIFFCurrentDirOffset(tif);
         TIFFClose(tif);
         HideTag(path, firstDirectory, TIFFTAG_IMAGELENGTH);
         return path;
       },
       Status::Damaged},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.makePath(), c.expected);
  }
}

// Root reads any file whatever its mode bits, so as root the check runs in a
// child that has dropped to the unprivileged "nobody" user first.
TEST(HostileInput, UnreadableFileIsRefused) {
  const std::string path = SmallTiff("unreadable.tif");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  if (::geteuid() != 0) {
    ExpectRefused(path, Status::AccessDenied);
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
    auto image = Image::Create(OpenImageFile);
    const Status status = image->Open(path);
    const auto problem = image->TakeProblem();
    const bool named = problem && problem->message.find(path) != std::string::npos &&
                       problem->status == Status::AccessDenied;
    ::_exit(status == Status::AccessDenied && named ? 0 : 1);
  }
  int result = 0;
  ASSERT_EQ(::waitpid(child, &result, 0), child);
  ASSERT_TRUE(WIFEXITED(result));
  ASSERT_NE(WEXITSTATUS(result), 100) << "could not drop to the nobody user";
  EXPECT_EQ(WEXITSTATUS(result), 0) << "the unprivileged open was not refused as access denied";
}

// Offset of each directory of a classic little-endian TIFF, in chain order.
std::vector<std::uint64_t> DirectoryOffsets(const std::string& path) {
  std::vector<std::uint64_t> offsets;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  do {
    offsets.push_back(TIFFCurrentDirOffset(tif));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return offsets;
}

void PatchBytes(const std::string& path, std::uint64_t offset, const void* bytes,
                std::size_t size) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// Points the "next directory" link of the directory at `from` to `to`.
void LinkDirectory(const std::string& path, std::uint64_t from, std::uint32_t to) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::uint16_t entries = 0;
  in.read(reinterpret_cast<char*>(&entries), 2);
  in.close();
  PatchBytes(path, from + 2 + 12u * entries, &to, 4);
}

TEST(HostileInput, LoopingDirectoryChainOpensWithItsPages) {
  for (const std::size_t linkTo : {0u, 2u}) {  // back to the first page, or to itself
    SCOPED_TRACE("last page links to page " + std::to_string(linkTo + 1));
    const std::string path = TempPath("loop.tif");
    ASSERT_TRUE(WriteTiff(
        path,
        {{.width = 20, .height = 10}, {.width = 30, .height = 10}, {.width = 40, .height = 10}}));
    const auto offsets = DirectoryOffsets(path);
    ASSERT_EQ(offsets.size(), 3u);
    LinkDirectory(path, offsets[2], static_cast<std::uint32_t>(offsets[linkTo]));

    auto image = Image::Create(OpenImageFile);
    ASSERT_EQ(image->Open(path), Status::Ok);
    std::uint32_t pages = 0;
    ASSERT_EQ(image->GetFrameCount(kFrameDimensionPage, &pages), Status::Ok);
    EXPECT_EQ(pages, 3u);
    const auto problems = TakeAll(*image);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].status, Status::Damaged);
    EXPECT_NE(problems[0].message.find("after page 3"), std::string::npos) << problems[0].message;
    for (std::uint32_t index = 0; index < pages; ++index) {
      ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, index), Status::Ok);
      FrameInfo info;
      ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
      EXPECT_EQ(info.width, 20u + 10u * index);
      const auto width = static_cast<std::int32_t>(info.width);
      Framebuffer target(width, 10);
      EXPECT_EQ(image->DrawScaled(target, 0, 0, width, 10), Status::Ok);
      EXPECT_EQ(target.pixel(0, 0), kOpaqueWhite);  // the default pattern starts white
      EXPECT_EQ(target.pixel(4, 0), kOpaqueBlack);  // and turns black after four pixels
    }
    EXPECT_TRUE(TakeAll(*image).empty());
  }
}

// A page whose second half is corrupt shows its first half and white below it,
// and the user hears once which page is damaged.
TEST(HostileInput, PartlyDamagedPageShowsWhatDecodedAndIsReportedOnce) {
  const std::string path = TempPath("damaged-strips.tif");
  const Argb grey = 0xFF404040u;
  PageSpec damaged{.width = 64,
                   .height = 256,
                   .kind = PageKind::Gray8,
                   .compression = COMPRESSION_ADOBE_DEFLATE,
                   .rowsPerStrip = 32,
                   .pixel = [](std::uint32_t, std::uint32_t) { return 0xFF404040u; }};
  ASSERT_TRUE(WriteTiff(path, {damaged, {.width = 16, .height = 16}}));
  {
    // Overwrite the compressed data of strips 4 to 7 with bytes no inflater accepts.
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_EQ(TIFFNumberOfStrips(tif), 8u);
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets));
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (int strip = 4; strip < 8; ++strip) spans.emplace_back(offsets[strip], counts[strip]);
    TIFFClose(tif);
    for (const auto& [offset, count] : spans) {
      const std::string junk(static_cast<std::size_t>(count), '\xFF');
      PatchBytes(path, offset, junk.data(), junk.size());
    }
  }
  auto image = Image::Create(OpenImageFile);
  ASSERT_EQ(image->Open(path), Status::Ok);
  EXPECT_TRUE(TakeAll(*image).empty()) << "the structure is intact";
  Framebuffer target(64, 256);
  EXPECT_EQ(image->DrawScaled(target, 0, 0, 64, 256), Status::Ok);
  EXPECT_EQ(target.pixel(10, 0), grey);
  EXPECT_EQ(target.pixel(10, 127), grey);
  EXPECT_EQ(target.pixel(10, 128), kOpaqueWhite);
  EXPECT_EQ(target.pixel(63, 255), kOpaqueWhite);
  auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, Status::Damaged);
  EXPECT_NE(problems[0].message.find(path + ": page 1 is damaged"), std::string::npos)
      << problems[0].message;

  // Drawn again, and visited again after another page: not reported again.
  EXPECT_EQ(image->DrawScaled(target, 0, 0, 64, 256), Status::Ok);
  ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 1), Status::Ok);
  EXPECT_EQ(image->DrawScaled(target, 0, 0, 16, 16), Status::Ok);
  ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 0), Status::Ok);
  EXPECT_EQ(image->DrawScaled(target, 0, 0, 64, 256), Status::Ok);
  EXPECT_EQ(target.pixel(10, 0), grey);
  EXPECT_TRUE(TakeAll(*image).empty());
}

// The file shrinks after it was opened. Reads past the new end fail plainly
// (no memory map, so no SIGBUS): the pages still whole show, the others are
// white and reported.
TEST(HostileInput, FileTruncatedWhileOpen) {
  const std::string path = TempPath("shrinking.tif");
  ASSERT_TRUE(WriteTiff(path, {{.width = 200, .height = 100, .kind = PageKind::Rgb8},
                               {.width = 200, .height = 100, .kind = PageKind::Rgb8}}));
  const auto offsets = DirectoryOffsets(path);
  ASSERT_EQ(offsets.size(), 2u);

  SimWindow window(200, 100);
  ViewDriver view(OpenImageFile);
  view.InitialUpdate(&window, path);
  ASSERT_TRUE(view.Ready());
  ASSERT_EQ(view.State().pageCount, 2u);
  EXPECT_TRUE(view.TakeProblems().empty());

  // Cut inside the second page's pixel data: its directory is gone.
  fs::resize_file(path, offsets[1] - 100);
  view.Run(ViewCommand::PageNext);
  EXPECT_TRUE(AllPixels(window.Canvas(), kOpaqueWhite));
  auto problems = view.TakeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, Status::Damaged);
  EXPECT_NE(problems[0].message.find(path + ": page 2"), std::string::npos) << problems[0].message;

  // Page 1 lies wholly before the cut and still shows.
  view.Run(ViewCommand::PageFirst);
  EXPECT_FALSE(AllPixels(window.Canvas(), kOpaqueWhite));
  EXPECT_TRUE(view.TakeProblems().empty());

  // Now cut into page 1 as well (it is decoded again once another page was shown).
  view.Run(ViewCommand::PageNext);
  fs::resize_file(path, 300);
  view.Run(ViewCommand::PageFirst);
  EXPECT_TRUE(AllPixels(window.Canvas(), kOpaqueWhite));
  problems = view.TakeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find(path + ": page 1"), std::string::npos) << problems[0].message;
}

// The file offset of `tag`'s entry in the classic directory at `directory`;
// a test failure and nullopt when the directory has no such entry.
std::optional<std::uint64_t> FindTagEntry(const std::string& path, std::uint64_t directory,
                                          std::uint16_t tag) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(directory));
  std::uint16_t entries = 0;
  in.read(reinterpret_cast<char*>(&entries), 2);
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = directory + 2 + 12u * i;
    in.seekg(static_cast<std::streamoff>(entry));
    std::uint16_t id = 0;
    in.read(reinterpret_cast<char*>(&id), 2);
    if (id == tag) return entry;
  }
  ADD_FAILURE() << "tag " << tag << " not found";
  return std::nullopt;
}

// Rewrites the value of `tag` in the directory at `directory` as one LONG.
void PatchTag(const std::string& path, std::uint64_t directory, std::uint16_t tag,
              std::uint32_t value) {
  const auto entry = FindTagEntry(path, directory, tag);
  if (!entry) return;
  const std::uint16_t typeLong = 4;
  const std::uint32_t one = 1;
  PatchBytes(path, *entry + 2, &typeLong, 2);
  PatchBytes(path, *entry + 4, &one, 4);
  PatchBytes(path, *entry + 8, &value, 4);
}

// Renames `tag` in the directory at `directory` to a private tag libtiff does
// not know, so that the directory lacks it while its links stay intact.
void HideTag(const std::string& path, std::uint64_t directory, std::uint16_t tag) {
  const auto entry = FindTagEntry(path, directory, tag);
  if (!entry) return;
  const std::uint16_t unknown = 65000;
  PatchBytes(path, *entry, &unknown, 2);
}

// A page whose directory libtiff refuses (it lacks the page height) while the
// chain's links are whole: the file opens with every page, the pages around it
// show, and that page is white and reported once, by file and page number.
TEST(HostileInput, PageWithUnreadableDirectoryIsDamagedAndTheOthersShow) {
  const std::string path = TempPath("unreadable-directory.tif");
  ASSERT_TRUE(WriteTiff(
      path,
      {{.width = 20, .height = 10}, {.width = 30, .height = 10}, {.width = 40, .height = 10}}));
  HideTag(path, DirectoryOffsets(path)[1], TIFFTAG_IMAGELENGTH);

  auto image = Image::Create(OpenImageFile);
  ASSERT_EQ(image->Open(path), Status::Ok);
  std::uint32_t pages = 0;
  ASSERT_EQ(image->GetFrameCount(kFrameDimensionPage, &pages), Status::Ok);
  EXPECT_EQ(pages, 3u);
  EXPECT_TRUE(TakeAll(*image).empty()) << "nothing is known to be wrong before page 2 is used";
  for (const std::uint32_t index : {0u, 1u, 2u, 1u}) {
    SCOPED_TRACE("page " + std::to_string(index + 1));
    ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, index), Status::Ok);
    FrameInfo info;
    Framebuffer target(40, 10);
    if (index == 1) {
      EXPECT_EQ(image->GetFrameInfo(&info), Status::Damaged);
      EXPECT_EQ(image->DrawScaled(target, 0, 0, 40, 10), Status::Damaged);
      continue;
    }
    ASSERT_EQ(image->GetFrameInfo(&info), Status::Ok);
    EXPECT_EQ(info.width, 20u + 10u * index);
    EXPECT_EQ(image->DrawScaled(target, 0, 0, static_cast<std::int32_t>(info.width), 10),
              Status::Ok);
    EXPECT_EQ(target.pixel(0, 0), kOpaqueWhite);  // the default pattern starts white
    EXPECT_EQ(target.pixel(4, 0), kOpaqueBlack);  // and turns black after four pixels
  }
  const auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, Status::Damaged);
  EXPECT_NE(problems[0].message.find(path + ": page 2 is damaged and cannot be shown"),
            std::string::npos)
      << problems[0].message;

  // In the viewer, on a window painted black: page 2 is a white page.
  SimWindow window(160, 120);
  ViewDriver view(OpenImageFile);
  view.InitialUpdate(&window, path);
  ASSERT_EQ(StateOf(*view.viewer()).pageCount, 3u);
  view.Run(ViewCommand::PageNext);
  EXPECT_TRUE(AllPixels(window.Canvas(), kOpaqueWhite));
  view.Run(ViewCommand::PageNext);
  EXPECT_FALSE(AllPixels(window.Canvas(), kOpaqueWhite));
}

// A tiny file whose page claims billions of pixels: the claim is checked
// against the budget (with overflow-safe arithmetic) before anything is
// allocated, so the page is refused at once whatever libtiff makes of the
// missing data.
TEST(HostileInput, PageClaimingGiantDimensionsIsRefusedWithoutAllocating) {
  const struct {
    const char* what;
    PageKind kind;
    std::uint32_t side;
  } cases[] = {
      {"1-bit, 5 GB decoded", PageKind::Bilevel, 200000},
      {"colour, 6.4 GB decoded", PageKind::Rgb8, 40000},
      {"colour, 2^32 - 1 a side", PageKind::Rgb8, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("giant.tif");
    ASSERT_TRUE(WriteTiff(path, {{.width = 16, .height = 16, .kind = c.kind, .rowsPerStrip = 16}}));
    const auto offsets = DirectoryOffsets(path);
    PatchTag(path, offsets[0], TIFFTAG_IMAGEWIDTH, c.side);
    PatchTag(path, offsets[0], TIFFTAG_IMAGELENGTH, c.side);
    PatchTag(path, offsets[0], TIFFTAG_ROWSPERSTRIP, c.side);

    const ShownInViewer shown = ShowInViewer(path);
    EXPECT_TRUE(shown.white);
    ASSERT_EQ(shown.problems.size(), 1u);
    if (shown.pages == 0) {
      EXPECT_EQ(shown.problems[0].status, Status::Damaged);  // libtiff refused the directory
    } else {
      EXPECT_EQ(shown.problems[0].status, Status::TooLarge) << shown.problems[0].message;
      EXPECT_NE(shown.problems[0].message.find("page 1 is too large"), std::string::npos);
    }
  }
}

// With a 1 MB budget a 1024x1024 colour page (4 MB decoded) is refused, while a
// 2048x2048 1-bit page (512 KB decoded) is shown: the budget counts the compact form.
TEST(HostileInput, PageOverTheMemoryBudgetIsShownWhiteWithTheReason) {
  const ScopedEnv budget("TAVIKVIEW_MAX_PAGE_MB", "1");
  const std::string path = TempPath("over-budget.tif");
  ASSERT_TRUE(WriteTiff(
      path,
      {{.width = 1024, .height = 1024, .kind = PageKind::Rgb8, .compression = COMPRESSION_LZW},
       {.width = 2048,
        .height = 2048,
        .kind = PageKind::Bilevel,
        .compression = COMPRESSION_CCITTFAX4}}));
  const ShownInViewer shown = ShowInViewer(path);
  EXPECT_EQ(shown.pages, 2u);
  EXPECT_TRUE(shown.white);
  ASSERT_EQ(shown.problems.size(), 1u);
  EXPECT_EQ(shown.problems[0].status, Status::TooLarge);
  EXPECT_NE(shown.problems[0].message.find(path + ": page 1 is too large"), std::string::npos)
      << shown.problems[0].message;
  EXPECT_NE(shown.problems[0].message.find("TAVIKVIEW_MAX_PAGE_MB"), std::string::npos);

  auto image = Image::Create(OpenImageFile);
  ASSERT_EQ(image->Open(path), Status::Ok);
  ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 1), Status::Ok);
  Framebuffer target(8, 8);
  EXPECT_EQ(image->DrawScaled(target, 0, 0, 2048, 2048), Status::Ok);
  EXPECT_EQ(target.pixel(0, 0), kOpaqueWhite);
  EXPECT_EQ(target.pixel(4, 0), kOpaqueBlack);
  EXPECT_TRUE(TakeAll(*image).empty());
}

TEST(HostileInput, BudgetVariableIsReadAsWholeMegabytes) {
  const struct {
    const char* value;
    std::uint64_t bytes;
  } cases[] = {
      {"1", std::uint64_t{1} << 20},
      {"4096", std::uint64_t{4096} << 20},
      {"", kDefaultPageBudgetBytes},
      {"0", kDefaultPageBudgetBytes},
      {"-5", kDefaultPageBudgetBytes},
      {"12abc", kDefaultPageBudgetBytes},
      {"99999999999999999999", kDefaultPageBudgetBytes},
      {"999999999999", kMaxPageBudgetBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const ScopedEnv budget("TAVIKVIEW_MAX_PAGE_MB", c.value);
    EXPECT_EQ(PageBudgetBytes(), c.bytes);
  }
}

// A Linux file name is any bytes but '/' and NUL. One that is not UTF-8 opens
// like any other, and a problem naming one stays a single line of valid UTF-8.
TEST(HostileInput, FileNameThatIsNotUtf8) {
  const std::string path = TempPath("scan-\xFF\xFE-\xC3\x28.tif");
  ASSERT_TRUE(WriteTiff(path, {{.width = 24, .height = 8}}));
  const ShownInViewer shown = ShowInViewer(path);
  EXPECT_EQ(shown.pages, 1u);
  EXPECT_FALSE(shown.white);
  EXPECT_TRUE(shown.problems.empty());

  const std::string missing = TempPath("gone-\xFF\nsecond line.tif");
  auto image = Image::Create(OpenImageFile);
  EXPECT_EQ(image->Open(missing), Status::NotFound);
  const auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  const std::string& text = problems[0].message;
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_NE(text.find("gone-\\xFF\\x0Asecond line.tif"), std::string::npos) << text;
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << text;
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

// A tiled page over the tiled-page threshold is drawn from its tiles, even past
// the page budget that refuses decoding it whole; a tile that cannot be decoded
// is white and reported once, and the page's other tiles are shown.
TEST(HostileInput, HugeTiledPageShowsAroundItsDamagedTile) {
  const ScopedEnv budget("TAVIKVIEW_MAX_PAGE_MB", "1");
  const ScopedEnv tiled("TAVIKVIEW_TILED_PAGE_MB", "1");
  const std::string path = TempPath("huge-tiled.tif");
  PageSpec page{.width = 640,
                .height = 640,
                .kind = PageKind::Rgb8,
                .compression = COMPRESSION_JPEG,
                .tileSize = 64,
                .jpegYCbCr = true,
                .pixel = [](std::uint32_t, std::uint32_t) { return kOpaqueBlack; }};
  ASSERT_TRUE(WriteTiff(path, {page, page}));  // 1.6 MB decoded each
  toff_t offset = 0;
  toff_t bytes = 0;
  {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    offset = TIFFGetStrileOffset(tif, 11);  // column 1, row 1
    bytes = TIFFGetStrileByteCount(tif, 11);
    TIFFClose(tif);
  }
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    const std::string zeros(static_cast<std::size_t>(bytes), '\0');
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    ASSERT_TRUE(file.good());
  }

  auto image = Image::Create(OpenImageFile);
  ASSERT_EQ(image->Open(path), Status::Ok);
  for (int draw = 0; draw < 2; ++draw) {
    Framebuffer target(320, 320);
    EXPECT_EQ(image->DrawScaled(target, 0, 0, 320, 320), Status::Ok);
    EXPECT_EQ(target.pixel(48, 48), kOpaqueWhite);
    EXPECT_EQ(target.pixel(16, 16) | 0x0F0F0Fu, kOpaqueBlack | 0x0F0F0Fu);
    EXPECT_EQ(target.pixel(200, 250) | 0x0F0F0Fu, kOpaqueBlack | 0x0F0F0Fu);
  }
  const std::vector<ImageProblem> problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, Status::Damaged);
  EXPECT_NE(problems[0].message.find(path + ": page 1 is damaged; only part of it could be shown"),
            std::string::npos)
      << problems[0].message;

  ASSERT_EQ(image->SelectActiveFrame(kFrameDimensionPage, 1), Status::Ok);
  Framebuffer second(320, 320);
  EXPECT_EQ(image->DrawScaled(second, 0, 0, 320, 320), Status::Ok);
  EXPECT_EQ(second.pixel(48, 48) | 0x0F0F0Fu, kOpaqueBlack | 0x0F0F0Fu);
  EXPECT_TRUE(TakeAll(*image).empty());
}

// A 16-bit RGBA LZW page, which libtiff's RGBA interface decodes, with 40,000
// bytes of its strips overwritten: the strips that cannot be read stay white
// (not the strip above drawn again in their place), every other strip shows,
// and the user is told once, in words of their own, that the page is damaged.
TEST(HostileInput, DamagedStripsReadThroughTheRgbaInterfaceAreReportedAndLeftWhite) {
  const std::string path = TempPath("damaged-rgba16.tif");
  const auto damaged = testing::WriteDamagedRgba16(path);
  ASSERT_TRUE(damaged.has_value());
  ASSERT_LT(damaged->firstBadRow, damaged->endBadRow);

  auto image = Image::Create(OpenImageFile);
  ASSERT_EQ(image->Open(path), Status::Ok);
  const auto w = static_cast<std::int32_t>(damaged->width);
  const auto h = static_cast<std::int32_t>(damaged->height);
  Framebuffer target(w, h);
  image->DrawScaled(target, 0, 0, w, h);
  int wrong = 0;
  for (std::int32_t y = 0; y < h; ++y) {
    const bool bad = static_cast<std::uint32_t>(y) >= damaged->firstBadRow &&
                     static_cast<std::uint32_t>(y) < damaged->endBadRow;
    for (std::int32_t x = 0; x < w; ++x) {
      const Argb want = bad ? kOpaqueWhite
                            : testing::DamagedPagePixel(static_cast<std::uint32_t>(x),
                                                        static_cast<std::uint32_t>(y));
      if (target.pixel(x, y) != want && wrong++ < 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << target.pixel(x, y)
                      << ", expected " << want << (bad ? " (an unreadable strip)" : "");
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  const auto problems = TakeAll(*image);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, Status::Damaged);
  EXPECT_EQ(problems[0].message, path + ": page 1 is damaged; only part of it could be shown");
}

// Valid pages stored in a way no decoder here reads are named as such, with
// their layout in words, and never called damaged. The layouts are ones no
// viewer could show as a picture, or a compression libtiff was built without.
TEST(HostileInput, ValidPagesThatCannotBeShownNameTheirLayout) {
  struct Case {
    const char* name;
    std::uint16_t bits;
    std::uint16_t sampleFormat;
    std::uint16_t compression;  // patched into the directory after writing
    const char* layout;
  };
  const Case cases[] = {
      {"complex-int", 32, SAMPLEFORMAT_COMPLEXINT, COMPRESSION_NONE, "32-bit complex samples"},
      {"complex-float", 64, SAMPLEFORMAT_COMPLEXIEEEFP, COMPRESSION_NONE,
       "64-bit complex floating-point samples"},
      {"jpeg2000", 8, SAMPLEFORMAT_UINT, 34712, "8-bit grey compressed with JPEG 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath(std::string(c.name) + ".tif");
    {
      TIFF* tif = TIFFOpen(path.c_str(), "w");
      ASSERT_NE(tif, nullptr);
      TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
      TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bits);
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, c.sampleFormat);
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
      const std::vector<std::uint8_t> strip(8u * 4u * c.bits / 8u, 0x40);
      ASSERT_GE(TIFFWriteEncodedStrip(tif, 0, const_cast<std::uint8_t*>(strip.data()),
                                      static_cast<tmsize_t>(strip.size())),
                0);
      TIFFClose(tif);
    }
    if (c.compression != COMPRESSION_NONE) {
      PatchTag(path, DirectoryOffsets(path)[0], TIFFTAG_COMPRESSION, c.compression);
    }
    const ShownInViewer shown = ShowInViewer(path);
    EXPECT_EQ(shown.pages, 1u);
    EXPECT_TRUE(shown.white);
    ASSERT_EQ(shown.problems.size(), 1u);
    EXPECT_EQ(shown.problems[0].status, Status::UnknownFormat);
    EXPECT_EQ(shown.problems[0].message,
              path + ": page 1 is stored in a way TavikView cannot show: " + c.layout);
  }
}

}  // namespace
}  // namespace tavik
