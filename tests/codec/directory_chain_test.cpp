// The directory chain walked from its links alone, against libtiff's own walk
// (which parses every directory): on the corpus, on generated classic and
// BigTIFF files, and on files whose chain was damaged on purpose.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/file_access.h"
#include "platform/tiff/tiff_chain.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using testing::TempPath;
using testing::WriteTiff;

constexpr std::uint32_t kNoCap = 1'000'000;

DirectoryOffsets Walk(const std::string& path, std::uint32_t maxPages = kNoCap) {
  ReadableFile file;
  EXPECT_EQ(OpenReadableFile(path, &file), Status::Ok) << path;
  return WalkDirectoryChain(file, maxPages);
}

// libtiff's chain: every directory it can read, and whether it stopped at one
// it could not. nullopt when libtiff refuses the file.
std::optional<DirectoryOffsets> LibtiffChain(const std::string& path) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "rm");
  if (tif == nullptr) return std::nullopt;
  DirectoryOffsets chain;
  while (true) {
    chain.offsets.push_back(TIFFCurrentDirOffset(tif));
    if (TIFFLastDirectory(tif)) break;
    if (!TIFFReadDirectory(tif)) {
      chain.broken = true;
      break;
    }
  }
  TIFFClose(tif);
  return chain;
}

// Where the walk may go further than libtiff: it does not parse the tags, so a
// directory libtiff refuses for its content (not its links) is still a page.
void ExpectAgreesWithLibtiff(const std::string& path, const DirectoryOffsets& ours,
                             const DirectoryOffsets& libtiff) {
  SCOPED_TRACE(path);
  ASSERT_GE(ours.offsets.size(), libtiff.offsets.size());
  EXPECT_TRUE(std::equal(libtiff.offsets.begin(), libtiff.offsets.end(), ours.offsets.begin()));
  if (!libtiff.broken || ours.offsets.size() == libtiff.offsets.size()) {
    EXPECT_EQ(ours.offsets, libtiff.offsets);
    EXPECT_EQ(ours.broken, libtiff.broken);
  }
}

TEST(DirectoryChain, CorpusAgreesWithLibtiff) {
  int compared = 0, further = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TAVIK_CORPUS_DIR)) {
    if (!entry.is_regular_file() || entry.file_size() == 0) continue;
    const std::string path = entry.path().string();
    const std::optional<DirectoryOffsets> libtiff = LibtiffChain(path);
    if (!libtiff) continue;
    const DirectoryOffsets ours = Walk(path);
    ExpectAgreesWithLibtiff(path, ours, *libtiff);
    ++compared;
    if (ours.offsets.size() > libtiff->offsets.size()) ++further;
  }
  std::printf("directory chains: %d files compared, %d walked past a directory libtiff refuses\n",
              compared, further);
  EXPECT_GT(compared, 100);
}

TEST(DirectoryChain, GeneratedFilesAgreeWithLibtiff) {
  const std::vector<testing::PageSpec> pages = {
      {.width = 40, .height = 30},
      {.width = 64, .height = 64, .kind = testing::PageKind::Bilevel, .compression = 4},
      {.width = 30, .height = 40, .kind = testing::PageKind::Gray8, .compression = 5},
      {.width = 32, .height = 32, .tileSize = 16},
      {.width = 8, .height = 8}};
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "BigTIFF" : "classic");
    const std::string path = TempPath(big ? "chain-big.tif" : "chain.tif");
    ASSERT_TRUE(WriteTiff(path, pages, big));
    const DirectoryOffsets ours = Walk(path);
    EXPECT_EQ(ours.offsets.size(), pages.size());
    EXPECT_FALSE(ours.broken);
    ExpectAgreesWithLibtiff(path, ours, *LibtiffChain(path));

    // The page cap ends the walk without calling the file damaged.
    const DirectoryOffsets capped = Walk(path, 2);
    EXPECT_EQ(capped.offsets,
              std::vector<std::uint64_t>(ours.offsets.begin(), ours.offsets.begin() + 2));
    EXPECT_FALSE(capped.broken);
  }
}

// A little-endian file as libtiff writes it on this machine, patched in place.
struct Patcher {
  std::string path;
  bool big;

  std::size_t CountBytes() const { return big ? 8 : 2; }
  std::size_t LinkBytes() const { return big ? 8 : 4; }

  void Write(std::uint64_t at, std::uint64_t value, std::size_t size) const {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(at));
    for (std::size_t i = 0; i < size; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  std::uint64_t Read(std::uint64_t at, std::size_t size) const {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(at));
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value |= std::uint64_t{static_cast<std::uint8_t>(file.get())} << (8 * i);
    }
    return value;
  }
  // File byte offset of the next-directory link of the directory at `directory`.
  std::uint64_t LinkAt(std::uint64_t directory) const {
    return directory + CountBytes() + Read(directory, CountBytes()) * (big ? 20 : 12);
  }
  void Link(std::uint64_t directory, std::uint64_t to) const {
    Write(LinkAt(directory), to, LinkBytes());
  }
  void SetCount(std::uint64_t directory, std::uint64_t count) const {
    Write(directory, count, CountBytes());
  }
};

// Each damaged chain ends where libtiff's walk ends, with the pages before the
// damage kept.
TEST(DirectoryChain, DamagedChainsEndWhereLibtiffEnds) {
  using Damage = std::function<void(const Patcher&, const std::vector<std::uint64_t>&)>;
  const struct {
    const char* what;
    bool big;
    Damage damage;
    std::size_t pages;
    bool broken;
  } cases[] = {
      {"intact", false, [](auto&, auto&) {}, 3, false},
      {"intact BigTIFF", true, [](auto&, auto&) {}, 3, false},
      {"last page links back to the first", false,
       [](const Patcher& p, auto& dirs) { p.Link(dirs[2], dirs[0]); }, 3, true},
      {"page 2 links to itself", false,
       [](const Patcher& p, auto& dirs) { p.Link(dirs[1], dirs[1]); }, 2, true},
      {"BigTIFF page 2 links to page 1", true,
       [](const Patcher& p, auto& dirs) { p.Link(dirs[1], dirs[0]); }, 2, true},
      {"page 1 links past the end", false,
       [](const Patcher& p, auto& dirs) { p.Link(dirs[0], fs::file_size(p.path) + 10); }, 1, true},
      {"BigTIFF page 2 links past 4 GB", true,
       [](const Patcher& p, auto& dirs) { p.Link(dirs[1], std::uint64_t{1} << 33); }, 2, true},
      {"page 3 claims no entries", false,
       [](const Patcher& p, auto& dirs) { p.SetCount(dirs[2], 0); }, 2, true},
      {"page 3 claims 5000 entries", false,
       [](const Patcher& p, auto& dirs) { p.SetCount(dirs[2], 5000); }, 2, true},
      {"BigTIFF page 2 claims 2^63 entries", true,
       [](const Patcher& p, auto& dirs) { p.SetCount(dirs[1], std::uint64_t{1} << 63); }, 1, true},
      {"file cut inside page 3's entries", false,
       [](const Patcher& p, auto& dirs) { fs::resize_file(p.path, dirs[2] + 2 + 12 * 3); }, 2,
       true},
      {"BigTIFF cut inside page 3's entries", true,
       [](const Patcher& p, auto& dirs) { fs::resize_file(p.path, dirs[2] + 8 + 20 * 3); }, 2,
       true},
      // libtiff refuses page 3 for the tag values stored after it, which are
      // cut off too; the walk keeps it, and the viewer shows it damaged.
      {"file cut inside page 3's link: it is the last page", false,
       [](const Patcher& p, auto& dirs) { fs::resize_file(p.path, p.LinkAt(dirs[2]) + 2); }, 3,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Patcher patcher{TempPath("damaged-chain.tif"), c.big};
    ASSERT_TRUE(WriteTiff(
        patcher.path,
        {{.width = 20, .height = 10}, {.width = 30, .height = 10}, {.width = 40, .height = 10}},
        c.big));
    const std::vector<std::uint64_t> intact = Walk(patcher.path).offsets;
    ASSERT_EQ(intact.size(), 3u);
    c.damage(patcher, intact);

    const DirectoryOffsets ours = Walk(patcher.path);
    EXPECT_EQ(ours.offsets,
              std::vector<std::uint64_t>(intact.begin(),
                                         intact.begin() + static_cast<std::ptrdiff_t>(c.pages)));
    EXPECT_EQ(ours.broken, c.broken);
    EXPECT_EQ(ours.why.empty(), !c.broken) << ours.why;
    const std::optional<DirectoryOffsets> libtiff = LibtiffChain(patcher.path);
    ASSERT_TRUE(libtiff.has_value());
    ExpectAgreesWithLibtiff(patcher.path, ours, *libtiff);
  }
}

// Bytes of a TIFF holding only directories of dummy entries, in either byte
// order and flavour, so that large directories (whose link lies beyond the
// first read) and big-endian numbers are walked too.
std::string RawChain(bool big, bool bigEndian, const std::vector<std::uint64_t>& entryCounts,
                     std::vector<std::uint64_t>* offsets) {
  std::string bytes;
  const auto put = [&](std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
      bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
  };
  bytes += bigEndian ? "MM" : "II";
  put(big ? 43 : 42, 2);
  if (big) {
    put(8, 2);
    put(0, 2);
  }
  const std::size_t countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, linkBytes = big ? 8 : 4;
  std::uint64_t next = bytes.size() + linkBytes;  // the first directory follows the header
  put(next, linkBytes);
  for (std::size_t d = 0; d < entryCounts.size(); ++d) {
    offsets->push_back(next);
    next += countBytes + entryCounts[d] * entryBytes + linkBytes;
    put(entryCounts[d], countBytes);
    for (std::uint64_t e = 0; e < entryCounts[d]; ++e) {
      put(1000 + e, 2);  // tag
      put(3, 2);         // SHORT
      put(1, big ? 8 : 4);
      put(7, big ? 8 : 4);
    }
    put(d + 1 < entryCounts.size() ? next : 0, linkBytes);
  }
  return bytes;
}

TEST(DirectoryChain, WalksEveryFlavourAndLargeDirectories) {
  for (const bool big : {false, true}) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(big ? "BigTIFF " : "classic ") + (bigEndian ? "MM" : "II"));
      std::vector<std::uint64_t> offsets;
      const std::string path = TempPath("raw-chain.tif");
      std::ofstream(path, std::ios::binary) << RawChain(big, bigEndian, {3, 60, 1, 4096}, &offsets);
      const DirectoryOffsets ours = Walk(path);
      EXPECT_EQ(ours.offsets, offsets);
      EXPECT_FALSE(ours.broken);
    }
  }
}

}  // namespace
}  // namespace tavik
