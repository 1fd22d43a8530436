#include "platform/tiff/block_decoder.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/raster/page_pyramid.h"
#include "platform/raster/row_reducer.h"

namespace tavik {
namespace {

// A stored tile larger than this is taken as damaged rather than read.
constexpr std::uint64_t kMaxRawTileBytes = std::uint64_t{64} << 20;
// libjpeg reduces by at most 8 in its inverse transform.
constexpr unsigned kJpegLevels = 3;

// The first `width` x `height` pixels of `page`, without copying.
DecodedPage Cropped(DecodedPage page, std::uint32_t width, std::uint32_t height) {
  page.width = std::min(page.width, width);
  page.height = std::min(page.height, height);
  return page;
}

// A page whose every row is written next: no white to fill it with.
DecodedPage PageToWrite(PixelFormat format, std::uint32_t width, std::uint32_t height) {
  DecodedPage page;
  page.format = format;
  page.width = width;
  page.height = height;
  page.stride = RowBytes(format, width);
  page.bytes.resize(page.stride * height);
  return page;
}

// The byte of a row of `format` that shows white (see WhitePage).
std::uint8_t WhiteByte(PixelFormat format) {
  return format == PixelFormat::Argb32 ? 0x00 : 0xFF;
}

}  // namespace

void CopyOverlap(const DecodedPage& from, std::uint32_t fromLeft, std::uint32_t fromTop,
                 DecodedPage& to, std::uint32_t toLeft, std::uint32_t toTop) {
  const std::uint64_t left = std::max(fromLeft, toLeft);
  const std::uint64_t top = std::max(fromTop, toTop);
  const std::uint64_t right = std::min<std::uint64_t>(std::uint64_t{fromLeft} + from.width,
                                                      std::uint64_t{toLeft} + to.width);
  const std::uint64_t bottom = std::min<std::uint64_t>(std::uint64_t{fromTop} + from.height,
                                                       std::uint64_t{toTop} + to.height);
  if (left >= right || top >= bottom || from.format != to.format) return;
  std::size_t fromOffset, toOffset, count;
  if (from.format == PixelFormat::Bilevel) {
    fromOffset = static_cast<std::size_t>((left - fromLeft) / 8);
    toOffset = static_cast<std::size_t>((left - toLeft) / 8);
    count = static_cast<std::size_t>((right - left + 7) / 8);
  } else {
    const std::size_t pixel = BytesPerPixel(from.format);
    fromOffset = static_cast<std::size_t>(left - fromLeft) * pixel;
    toOffset = static_cast<std::size_t>(left - toLeft) * pixel;
    count = static_cast<std::size_t>(right - left) * pixel;
  }
  for (std::uint64_t y = top; y < bottom; ++y) {
    std::memcpy(to.row(static_cast<std::uint32_t>(y - toTop)) + toOffset,
                from.row(static_cast<std::uint32_t>(y - fromTop)) + fromOffset, count);
  }
}

BlockDecoder::BlockDecoder(TIFF* tif, const PageBlocks& page) : tif_(tif), page_(page) {
  if (page.plain) block_.emplace(tif, page.layout, *page.conversion);
}

bool BlockDecoder::AtDirectory() {
  if (TIFFCurrentDirOffset(tif_) == page_.directory) return true;
  return TIFFSetSubDirectory(tif_, page_.directory) != 0 &&
         TIFFCurrentDirOffset(tif_) == page_.directory;
}

template <typename Sink>
bool BlockDecoder::StreamPlain(std::uint32_t x, std::uint32_t y, std::uint32_t columns,
                               std::uint32_t rows, Sink&& sink) {
  std::uint8_t* const out = row_.data();
  const bool usable = block_->Bytes() > 0 && block_->Bytes() <= kMaxRawTileBytes;
  // A block that failed keeps what the decoder produced, as the whole-page
  // decoder keeps it, where its conversion turns the rest into white.
  const bool read = usable && block_->Read(x, y);
  if (!read && (!usable || !page_.conversion->ConvertsUnreadRows())) {
    std::memset(out, WhiteByte(page_.format), row_.size());
    for (std::uint32_t r = 0; r < rows; ++r) sink(static_cast<const std::uint8_t*>(out));
    return false;
  }
  for (std::uint32_t r = 0; r < rows; ++r) {
    block_->ConvertRow(r, out, 0, columns);
    // Here the block's rows exist at full resolution in the page's format,
    // one at a time, before they are kept or reduced.
    sink(static_cast<const std::uint8_t*>(out));
  }
  return read;
}

DecodedPage BlockDecoder::DecodeCell(unsigned level, std::uint32_t column, std::uint32_t row,
                                     std::optional<std::string>* damage) {
  const SampleLayout& s = page_.layout;
  const unsigned e = std::min(level, page_.alignedLevels);
  if (e == level) return DecodeTile(column, row, level, damage);
  // Strips whose rows align no level: the level is reduced from the page's own
  // rows, so all the strips of the cell stream through one reduction.
  if (!s.tiled && e == 0 && block_ && !page_.jpegColour &&
      RowReducer::Handles(page_.format, level)) {
    return DecodeStrips(row, level, damage);
  }
  // A square of tiles, each reduced to level e, then reduced together to `level`.
  const std::uint32_t tilesPerSide = std::uint32_t{1} << (level - e);  // level - e < 32 here
  const std::uint64_t cellPageWidth = std::uint64_t{s.blockWidth} << (level - e);
  const std::uint64_t cellPageHeight = std::uint64_t{s.blockHeight} << (level - e);
  const std::uint64_t pageLeft = column * cellPageWidth;  // page pixels
  const std::uint64_t pageTop = row * cellPageHeight;     // page pixels
  const auto partWidth =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(cellPageWidth, s.width - pageLeft));
  const auto partHeight =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(cellPageHeight, s.height - pageTop));
  DecodedPage finer = WhitePage(LevelFormat(page_.format, e), LevelLength(partWidth, e),
                                LevelLength(partHeight, e));
  const std::uint32_t tileLevelWidth = s.blockWidth >> e;    // level-e pixels
  const std::uint32_t tileLevelHeight = s.blockHeight >> e;  // level-e pixels
  for (std::uint32_t ty = 0; ty < tilesPerSide; ++ty) {
    if (std::uint64_t{ty} * s.blockHeight >= partHeight) break;
    for (std::uint32_t tx = 0; tx < tilesPerSide; ++tx) {
      if (std::uint64_t{tx} * s.blockWidth >= partWidth) break;
      const DecodedPage tile =
          DecodeTile(column * tilesPerSide + tx, row * tilesPerSide + ty, e, damage);
      CopyOverlap(tile, tx * tileLevelWidth, ty * tileLevelHeight, finer, 0, 0);
    }
  }
  return BuildReducedLevel(finer, partWidth, partHeight, e, level);
}

DecodedPage BlockDecoder::DecodeStrips(std::uint32_t row, unsigned level,
                                       std::optional<std::string>* damage) {
  const SampleLayout& s = page_.layout;
  const std::uint64_t cellPageHeight = std::uint64_t{s.blockHeight} << level;
  const std::uint64_t pageTop = row * cellPageHeight;
  const auto partHeight =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(cellPageHeight, s.height - pageTop));
  DecodedPage cell =
      PageToWrite(page_.format, LevelLength(s.width, level), LevelLength(partHeight, level));
  RowReducer reducer(cell, s.width, partHeight, level, sums_);
  row_.resize(RowBytes(page_.format, s.width));
  const auto add = [&reducer](const std::uint8_t* converted) { reducer.AddRow(converted); };
  for (std::uint32_t done = 0; done < partHeight; done += s.blockHeight) {
    ++blocksDecoded_;
    const std::uint32_t rows = std::min(s.blockHeight, partHeight - done);
    const auto y = static_cast<std::uint32_t>(pageTop + done);
    if (!AtDirectory()) {
      if (!*damage) *damage = "the page's directory could not be read again";
      std::memset(row_.data(), WhiteByte(page_.format), row_.size());
      for (std::uint32_t r = 0; r < rows; ++r) reducer.AddRow(row_.data());
      continue;
    }
    if (!StreamPlain(0, y, s.width, rows, add) && !*damage) {
      *damage = "a strip could not be decoded";
    }
  }
  return cell;
}

// File tile (column, row) reduced by 2^level, 2^level dividing its sides.
DecodedPage BlockDecoder::DecodeTile(std::uint32_t column, std::uint32_t row, unsigned level,
                                     std::optional<std::string>* damage) {
  ++blocksDecoded_;
  const SampleLayout& s = page_.layout;
  const std::uint64_t pageLeft = std::uint64_t{column} * s.blockWidth;  // page pixels
  const std::uint64_t pageTop = std::uint64_t{row} * s.blockHeight;     // page pixels
  // The part of the tile inside the page, in page pixels.
  const auto partWidth =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(s.blockWidth, s.width - pageLeft));
  const auto partHeight =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(s.blockHeight, s.height - pageTop));
  const PixelFormat format = LevelFormat(page_.format, level);
  const std::uint32_t levelWidth = LevelLength(partWidth, level);
  const std::uint32_t levelHeight = LevelLength(partHeight, level);
  if (!AtDirectory()) {
    if (!*damage) *damage = "the page's directory could not be read again";
    return WhitePage(format, levelWidth, levelHeight);
  }
  std::string why = s.tiled ? "a tile could not be decoded" : "a strip could not be decoded";
  if (page_.jpegColour) {
    const auto tile = s.tiled ? TIFFComputeTile(tif_, static_cast<std::uint32_t>(pageLeft),
                                                static_cast<std::uint32_t>(pageTop), 0, 0)
                              : TIFFComputeStrip(tif_, static_cast<std::uint32_t>(pageTop), 0);
    bool lost = false;  // decoded, with part of its data lost
    if (auto pixels = DecodeJpeg(tile, partWidth, partHeight, level, &why, &lost)) {
      if (lost && !*damage) *damage = why;
      return std::move(*pixels);
    }
    // A tile libjpeg refuses goes through libtiff, when its rows are plain samples.
    if (!block_) {
      if (!*damage) *damage = why;
      return WhitePage(format, levelWidth, levelHeight);
    }
  }
  if (!block_) {
    if (!*damage) *damage = why;
    return WhitePage(format, levelWidth, levelHeight);
  }
  const auto x = static_cast<std::uint32_t>(pageLeft);
  const auto y = static_cast<std::uint32_t>(pageTop);
  row_.resize(RowBytes(page_.format, partWidth));
  bool read = false;
  DecodedPage pixels;
  if (level > 0 && RowReducer::Handles(page_.format, level)) {
    // Reduced as the rows come: the block is never held at full size.
    pixels = PageToWrite(format, levelWidth, levelHeight);
    RowReducer reducer(pixels, partWidth, partHeight, level, sums_);
    read = StreamPlain(x, y, partWidth, partHeight,
                       [&reducer](const std::uint8_t* converted) { reducer.AddRow(converted); });
  } else {
    DecodedPage whole = PageToWrite(page_.format, partWidth, partHeight);
    std::uint32_t r = 0;
    const std::size_t rowBytes = RowBytes(page_.format, partWidth);
    read = StreamPlain(x, y, partWidth, partHeight, [&](const std::uint8_t* converted) {
      std::memcpy(whole.row(r++), converted, rowBytes);
    });
    pixels =
        level == 0 ? std::move(whole) : BuildReducedLevel(whole, partWidth, partHeight, 0, level);
  }
  if (!read && !*damage) *damage = why;
  return pixels;
}

std::optional<DecodedPage> BlockDecoder::DecodeJpeg(std::uint32_t tile, std::uint32_t partWidth,
                                                    std::uint32_t partHeight, unsigned level,
                                                    std::string* why, bool* lost) {
  const SampleLayout& s = page_.layout;
  const std::uint64_t size = TIFFGetStrileByteCount(tif_, tile);
  if (size == 0 || size > kMaxRawTileBytes) return std::nullopt;
  raw_.resize(static_cast<std::size_t>(size));
  const tmsize_t got = s.tiled
                           ? TIFFReadRawTile(tif_, tile, raw_.data(), static_cast<tmsize_t>(size))
                           : TIFFReadRawStrip(tif_, tile, raw_.data(), static_cast<tmsize_t>(size));
  if (got <= 0) return std::nullopt;
  // A tile cut by the page's right or bottom edge inside a block of the level
  // is decoded whole: a reduced decode would average the tile's padding in.
  // (A band's stream ends at the page's right edge, where libjpeg averages
  // only what is there, as the pyramid does.)
  unsigned scaleLevel = std::min(level, kJpegLevels);
  const std::uint32_t block = (std::uint32_t{1} << scaleLevel) - 1;
  if (((partWidth & block) != 0 && s.tiled) || (partHeight & block) != 0) scaleLevel = 0;
  JpegTileRequest request;
  request.tables = page_.jpegTables;
  request.data = std::span<const std::uint8_t>(raw_.data(), static_cast<std::size_t>(got));
  request.colour = *page_.jpegColour;
  request.scaleDenominator = 1u << scaleLevel;
  request.tileWidth = s.blockWidth;
  request.tileHeight = s.blockHeight;
  std::string error;
  std::optional<DecodedPage> decoded = DecodeJpegTile(request, &error, lost);
  const std::uint32_t width = LevelLength(partWidth, scaleLevel);
  const std::uint32_t height = LevelLength(partHeight, scaleLevel);
  if (!error.empty()) *why = error;
  if (!decoded || decoded->width < width || decoded->height < height) {
    *lost = false;
    return std::nullopt;
  }
  DecodedPage pixels = Cropped(std::move(*decoded), width, height);
  if (s.photometric == PHOTOMETRIC_MINISWHITE) {
    for (std::uint8_t& byte : pixels.bytes) byte = static_cast<std::uint8_t>(255 - byte);
  }
  // libjpeg's rows come out at the decoded scale: the colour step takes them there.
  if (page_.jpegColourStep) page_.jpegColourStep->ConvertPage(pixels);
  if (level == scaleLevel) return pixels;
  return BuildReducedLevel(pixels, partWidth, partHeight, scaleLevel, level);
}

}  // namespace tavik
