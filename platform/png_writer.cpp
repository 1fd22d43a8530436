// The PNG is written by hand over zlib: each framebuffer row is converted to
// RGB, filtered and handed to deflate as it is read, so no second copy of the
// picture is made, and deflate runs at its fastest level. The file is a plain
// PNG: signature, IHDR, IDAT chunks as deflate fills its output, IEND.
#include "platform/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tavik {
namespace {

constexpr std::size_t kIdatBytes = 64 * 1024;  // deflate output gathered per IDAT chunk
constexpr std::uint8_t kFilterSub = 1;         // each byte minus the same channel one pixel left

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct DeflateEnd {
  void operator()(z_stream* stream) const { deflateEnd(stream); }
};

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// Writes length, type, data and the CRC of type and data; false on a write error.
bool WriteChunk(std::FILE* file, const char (&type)[5], const std::uint8_t* data,
                std::uint32_t length) {
  std::uint8_t head[8];
  PutBigEndian(head, length);
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (length > 0) crc = crc32(crc, data, length);
  std::uint8_t tail[4];
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return std::fwrite(head, 1, 8, file) == 8 &&
         (length == 0 || std::fwrite(data, 1, length, file) == length) &&
         std::fwrite(tail, 1, 4, file) == 4;
}

// One framebuffer row as a filtered PNG row: the filter byte, then red, green and
// blue of each pixel less those of the pixel to its left (modulo 256).
void FilterRow(const Argb* row, std::size_t width, std::uint8_t* out) {
  *out++ = kFilterSub;
  std::uint32_t left = 0;
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    out[0] = static_cast<std::uint8_t>((p >> 16) - (left >> 16));
    out[1] = static_cast<std::uint8_t>((p >> 8) - (left >> 8));
    out[2] = static_cast<std::uint8_t>(p - left);
    out += 3;
    left = p;
  }
}

// Runs deflate over what is in `stream` with `flush`, writing an IDAT chunk
// whenever the output buffer fills (and, on Z_FINISH, the rest).
bool Deflate(z_stream& stream, int flush, std::vector<std::uint8_t>& out, std::FILE* file) {
  while (true) {
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) return false;
    const auto produced = static_cast<std::uint32_t>(out.size() - stream.avail_out);
    const bool full = stream.avail_out == 0;
    if (full || (flush == Z_FINISH && produced > 0)) {
      if (!WriteChunk(file, "IDAT", out.data(), produced)) return false;
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
    }
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return true;
    } else if (!full) {
      return true;  // all input taken and the output had room to spare
    }
  }
}

// Writes the whole PNG to the open file; false on any write or zlib error.
bool WriteImage(const Framebuffer& pixels, std::FILE* file) {
  const auto width = static_cast<std::size_t>(pixels.width());
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, 8, file) != 8) return false;
  std::uint8_t header[13] = {};
  PutBigEndian(header, static_cast<std::uint32_t>(pixels.width()));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(pixels.height()));
  header[8] = 8;  // bits per sample
  header[9] = 2;  // colour type: RGB (compression, filter and interlace methods stay 0)
  if (!WriteChunk(file, "IHDR", header, sizeof header)) return false;

  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  const std::unique_ptr<z_stream, DeflateEnd> end(&stream);
  std::vector<std::uint8_t> out(kIdatBytes);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  std::vector<std::uint8_t> line(1 + width * 3);
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    FilterRow(pixels.row(y), width, line.data());
    stream.next_in = line.data();
    stream.avail_in = static_cast<uInt>(line.size());
    if (!Deflate(stream, Z_NO_FLUSH, out, file)) return false;
  }
  if (!Deflate(stream, Z_FINISH, out, file)) return false;
  return WriteChunk(file, "IEND", nullptr, 0);
}

}  // namespace

PngResult WritePng(const Framebuffer& pixels, const std::string& path) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return {false, path + ": cannot write an image with no pixels (" +
                       std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) +
                       ")"};
  }
  // A filtered row goes to zlib in one piece, whose lengths are unsigned ints.
  if (static_cast<std::size_t>(pixels.width()) > (UINT_MAX - 1) / 3) {
    return {false, path + ": cannot write PNG: image too wide"};
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return {false, path + ": cannot write PNG: " + std::strerror(errno)};
  errno = 0;
  const bool written = WriteImage(pixels, file.get()) && std::fflush(file.get()) == 0 &&
                       std::ferror(file.get()) == 0;
  const bool closed = std::fclose(file.release()) == 0;
  const int writeErrno = errno;
  if (written && closed) return {true, {}};
  std::remove(path.c_str());  // a half-written file is not a picture
  return {false, path + ": cannot write PNG: " +
                     (writeErrno != 0 ? std::strerror(writeErrno) : "write error")};
}

}  // namespace tavik
