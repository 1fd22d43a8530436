// The damaged page the checks of problem reporting share: one page of 16-bit RGB
// with alpha, LZW-compressed in strips, with a run of its strip data overwritten
// as a transfer might have damaged it. Written by the project's own writer and
// then damaged in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::testing {

struct DamagedStrips {
  std::uint32_t width = 0;        // page pixels
  std::uint32_t height = 0;       // page pixels
  std::uint32_t firstBadRow = 0;  // first row of the first strip the overwrite reaches
  std::uint32_t endBadRow = 0;    // first row of the first strip after the overwrite
};

// The colour of pixel (x, y) of the page: opaque noise, so LZW cannot shrink it
// much and the overwrite spans strips.
std::uint32_t DamagedPagePixel(std::uint32_t x, std::uint32_t y);

// Writes the page to `path` and overwrites `bytes` bytes of its strip data,
// starting in the middle of it; nothing when the file cannot be made.
std::optional<DamagedStrips> WriteDamagedRgba16(const std::string& path,
                                                std::uint32_t bytes = 40'000);

// Overwrites all the strip or tile data of page `page` (counted from 0) of the
// TIFF file at `path`, so that the page cannot be decoded while the file's
// structure and its other pages stay sound; false when that cannot be done.
bool DamagePageData(const std::string& path, std::uint32_t page);

}  // namespace tavik::testing
