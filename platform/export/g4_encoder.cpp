/*
 * Codes a bilevel page as one Group 4 stream by having libtiff write a one-strip TIFF into memory,
 * then cutting the coded strip back out of that file. MemoryFile gives libtiff read, write, seek
 * and size callbacks over a growing byte vector, into which the header, tags and strip land as
 * libtiff writes them. The strip's offset and byte count, asked of libtiff before it is closed,
 * bound the bytes returned.
 */
#include "platform/export/g4_encoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tavik {
namespace {

// A TIFF file held in memory, for libtiff to write into.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::uint64_t position = 0;

  static tmsize_t Read(thandle_t self, void* out, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(self);
    // Reading at or past the end yields 0 bytes instead of going outside the vector.
    const std::uint64_t available =
        file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
    const auto count = std::min<std::uint64_t>(available, static_cast<std::uint64_t>(size));
    std::memcpy(out, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
  }
  static tmsize_t Write(thandle_t self, void* in, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(self);
    const auto end = file->position + static_cast<std::uint64_t>(size);
    // Writing past the end grows the vector; a gap left by seeking beyond the end is zero-filled
    // by resize.
    if (end > file->bytes.size()) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, in, static_cast<std::size_t>(size));
    file->position = end;
    return size;
  }
  static toff_t Seek(thandle_t self, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(self);
    // Any whence other than SEEK_CUR or SEEK_END counts from the start, as SEEK_SET does.
    const std::uint64_t base = whence == SEEK_CUR   ? file->position
                               : whence == SEEK_END ? file->bytes.size()
                                                    : 0;
    file->position = base + offset;
    return file->position;
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t self) { return static_cast<MemoryFile*>(self)->bytes.size(); }
  // Returning 0 tells libtiff the file cannot be mapped, so it reads through Read instead.
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}
};

struct TiffCloser {
  // Runs as tif leaves scope, after the return value has been copied from file, which is declared
  // first and so outlives it.
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

}  // namespace

std::vector<std::uint8_t> EncodeG4(const std::vector<std::uint8_t>& rows, std::uint32_t width,
                                   std::uint32_t height) {
  MemoryFile file;
  std::unique_ptr<TIFF, TiffCloser> tif(
      TIFFClientOpen("g4", "w", &file, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Seek,
                     &MemoryFile::Close, &MemoryFile::Size, &MemoryFile::Map, &MemoryFile::Unmap));
  if (!tif) return {};
  TIFF* t = tif.get();
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  // The whole page in one strip, so the coder makes a single Group 4 stream.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  // Rows are padded to whole bytes: width 1700 and height 2200 need 213 * 2200 = 468600 bytes, and
  // fewer in rows is refused.
  const std::size_t bytes = (std::size_t{width} + 7) / 8 * height;
  if (rows.size() < bytes || TIFFWriteEncodedStrip(t, 0, const_cast<std::uint8_t*>(rows.data()),
                                                   static_cast<tmsize_t>(bytes)) < 0) {
    return {};
  }
  // The coded strip is in the file once written; its place is still known.
  int error = 0;
  const std::uint64_t offset = TIFFGetStrileOffsetWithErr(t, 0, &error);
  const std::uint64_t size = TIFFGetStrileByteCountWithErr(t, 0, &error);
  // Both calls share error, so a failure in either shows; the bounds check keeps the copy inside
  // what was written.
  if (error != 0 || offset + size > file.bytes.size()) return {};
  return {file.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          file.bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

}  // namespace tavik
