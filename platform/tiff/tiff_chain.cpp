#include "platform/tiff/tiff_chain.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

#include "platform/tiff/read_window.h"

namespace tavik {
namespace {

// libtiff refuses a directory with more entries than this (and one with none).
constexpr std::uint64_t kMaxEntries = 4096;

// The geometry of one TIFF flavour's directories, in bytes.
struct Flavour {
  std::size_t countBytes;  // the entry count at the directory's start
  std::size_t entryBytes;  // each entry after it
  std::size_t linkBytes;   // the next directory's offset after the entries
};
constexpr Flavour kClassic{2, 12, 4};
constexpr Flavour kBig{8, 20, 8};

// An unsigned integer of `size` bytes stored in the file's byte order.
std::uint64_t Decode(const std::uint8_t* bytes, std::size_t size, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = bigEndian ? bytes[i] : bytes[size - 1 - i];
    value = (value << 8) | byte;
  }
  return value;
}

// Reads exactly `size` bytes at `offset` (within the file); false when short.
bool ReadExactly(ReadWindow& file, std::uint64_t offset, std::uint8_t* buffer, std::size_t size) {
  return file.ReadAt(offset, buffer, size) == static_cast<std::int64_t>(size);
}

struct Header {
  Flavour flavour;
  bool bigEndian = false;
  std::uint64_t firstDirectory = 0;  // file byte offset
};

bool ReadHeader(ReadWindow& file, Header* header) {
  std::array<std::uint8_t, 16> bytes{};
  const std::int64_t got = file.ReadAt(0, bytes.data(), bytes.size());
  if (got < 8) return false;
  if (bytes[0] == 'I' && bytes[1] == 'I') {
    header->bigEndian = false;
  } else if (bytes[0] == 'M' && bytes[1] == 'M') {
    header->bigEndian = true;
  } else {
    return false;
  }
  const std::uint64_t magic = Decode(&bytes[2], 2, header->bigEndian);
  if (magic == 42) {
    header->flavour = kClassic;
    header->firstDirectory = Decode(&bytes[4], 4, header->bigEndian);
    return true;
  }
  // BigTIFF: the offset size (always 8), two zero bytes, then an 8-byte offset.
  if (magic != 43 || got < 16 || Decode(&bytes[4], 2, header->bigEndian) != 8 ||
      Decode(&bytes[6], 2, header->bigEndian) != 0) {
    return false;
  }
  header->flavour = kBig;
  header->firstDirectory = Decode(&bytes[8], 8, header->bigEndian);
  return true;
}

enum class Link { Next, Last, Broken };

// Reads the link out of the directory at `offset` into *next. `fileSize` bounds
// every read, so no arithmetic below can pass it (offset < fileSize, and the
// count is at most kMaxEntries). The count and the link are two small reads,
// one read of the file when the directory fits the window.
Link ReadLink(ReadWindow& file, std::uint64_t fileSize, const Header& header, std::uint64_t offset,
              std::uint64_t* next) {
  const Flavour& f = header.flavour;
  std::array<std::uint8_t, 8> bytes{};
  const std::uint64_t available = fileSize - offset;
  if (available < f.countBytes || !ReadExactly(file, offset, bytes.data(), f.countBytes)) {
    return Link::Broken;
  }
  const std::uint64_t entries = Decode(bytes.data(), f.countBytes, header.bigEndian);
  if (entries == 0 || entries > kMaxEntries) return Link::Broken;
  const std::uint64_t linkAt = f.countBytes + entries * f.entryBytes;  // from `offset`
  if (linkAt > available) return Link::Broken;                         // entries cut off
  if (linkAt + f.linkBytes > available) return Link::Last;             // link cut off
  if (!ReadExactly(file, offset + linkAt, bytes.data(), f.linkBytes)) return Link::Broken;
  *next = Decode(bytes.data(), f.linkBytes, header.bigEndian);
  return Link::Next;
}

}  // namespace

DirectoryOffsets WalkDirectoryChain(const ReadableFile& file, std::uint32_t maxPages) {
  DirectoryOffsets chain;
  Header header;
  const std::int64_t size = file.Stamp().size;
  // The walk takes a count and a link at each directory, a few hundred bytes
  // apart: the smallest fill serves both.
  ReadWindow window(file, static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0)),
                    ReadWindow::kSmallReadBytes);
  if (size <= 0 || !ReadHeader(window, &header)) {
    chain.broken = true;
    chain.why = "the file does not start like a TIFF";
    return chain;
  }
  const auto fileSize = static_cast<std::uint64_t>(size);
  std::unordered_set<std::uint64_t> seen;
  std::uint64_t offset = header.firstDirectory;
  while (offset != 0 && chain.offsets.size() < maxPages) {
    const char* why = nullptr;
    std::uint64_t next = 0;
    Link link = Link::Broken;
    if (offset >= fileSize) {
      why = "the next directory lies past the end of the file";
    } else if (!seen.insert(offset).second) {
      why = "the chain of directories loops back on itself";
    } else {
      link = ReadLink(window, fileSize, header, offset, &next);
      if (link == Link::Broken) why = "the next directory cannot be read";
    }
    if (why != nullptr) {
      chain.broken = true;
      chain.why = why;
      break;
    }
    chain.offsets.push_back(offset);
    if (link == Link::Last) break;
    offset = next;
  }
  return chain;
}

}  // namespace tavik
