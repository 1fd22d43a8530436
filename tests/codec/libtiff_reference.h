// What libtiff itself says about a file, read independently of the codec (and,
// like the codec, without a memory map): the
// directory tags of every page and its pixels through TIFFReadRGBAImageOriented,
// turned upright and composited over white. The codec is checked against this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::testing {

struct ReferencePage {
  // From the tags, as shown upright: orientations 5-8 swap width and height and
  // the two resolutions.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float xDpi = 0.0f;
  float yDpi = 0.0f;
  std::uint16_t photometric = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t samplesPerPixel = 0;
  std::uint16_t extraSamples = 0;
  bool pixelsRead = false;     // libtiff's RGBA reading read every block
  bool signedSamples = false;  // SampleFormat is signed integer, which the RGBA reading ignores
  std::string layout;          // bits, sample format, photometric, planes, extras: for listings
  bool translucent = false;    // some pixel has alpha below 255
  std::vector<std::uint32_t> overWhite;      // upright, row by row, 0xFFRRGGBB
  std::vector<std::uint32_t> premultiplied;  // upright, row by row, 0xAARRGGBB as libtiff gives it
};

struct ReferenceFile {
  bool opened = false;  // libtiff accepted the file
  std::vector<ReferencePage> pages;
};

// Pages whose pixel count passes `maxPixels` are given tags only. `mapped`
// reads through a memory map instead, as a second opinion: libtiff accepts some
// strips and tiles with an oversized byte count only that way.
// Whether libtiff decodes every strip or tile of page `index` (from 0) of the
// file, without a memory map unless `mapped`; false also when the page's
// directory cannot be read.
bool SamplesReadable(const std::string& path, std::uint32_t index, bool mapped = false);

ReferenceFile ReadReference(const std::string& path, bool mapped = false,
                            std::uint64_t maxPixels = 1u << 26);

}  // namespace tavik::testing
