// How the stored rows of a TIFF page become page pixels without libtiff's RGBA
// interface: the one conversion that every reader of stored strips and tiles
// (the whole-page decoder, the tiles of huge tiled pages, bands of strips)
// calls, row by row, so they all give the same pixels.
//
// Two kinds of layout are converted here:
// - the common ones of DirectKind, whose pixels equal the RGBA interface's;
// - every other layout libtiff reads whose samples that interface refuses or
//   misreads (other bit depths, signed integers, floats, 16-bit CMYK, CMYK with
//   extra channels, 16-bit palettes, separate planes of these), converted as
//   the interface converts their 8-bit twins: samples scaled to 8 bits by
//   value (see sample_levels.h), grey inverted for min-is-white, CMYK turned
//   into RGB as libtiff does for 8 bits (extra channels ignored), colour maps
//   read as for 8-bit palettes, alpha kept premultiplied (unassociated alpha
//   multiplied in, rounding as libtiff does; an unspecified extra sample of a
//   page with more than 3 samples is associated alpha, as libtiff takes it).
// Everything the RGBA interface reads as stored is left to it, except the
// pages whose colours an embedded ICC profile describes: converted here when
// they can be, so that their colour step (tiff_colour.h) sees their samples
// (CMYK its inks), applied to each converted run of pixels.
#pragma once

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/colour_transform.h"
#include "platform/raster/decoded_page.h"
#include "platform/tiff/sample_levels.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {

class RowConversion {
 public:
  // Stored planes one pixel's samples may come from: four inks and an alpha.
  static constexpr std::size_t kMaxPlanes = 5;

  // How libtiff's current directory, of layout `s`, is converted; nullopt when
  // the RGBA interface is to read it (it reads it as stored) or nobody can (then
  // *why, when given, says what in the layout cannot be shown). May set up
  // libtiff's RGBA interface on the handle to ask it, which changes nothing the
  // readers depend on.
  static std::optional<RowConversion> For(TIFF* tif, const SampleLayout& s,
                                          std::string* why = nullptr);

  // A conversion of one of the common kinds (never None).
  static RowConversion Direct(TIFF* tif, const SampleLayout& s, DirectKind kind);

  PixelFormat format() const { return format_; }
  // The common kind, or None for the layouts converted sample by sample.
  DirectKind kind() const { return kind_; }
  // The stored planes each strip or tile position is read from, in the order
  // Convert takes their rows: {0} for contiguous samples.
  std::span<const std::uint16_t> planes() const { return {planes_.data(), planeCount_}; }
  // Bytes that `pixels` pixels take in one stored row of input `input`.
  std::uint64_t InputRowBytes(std::size_t input, std::uint32_t pixels) const;
  // Whether rows a failed read left as StoredWhiteByte still convert to white;
  // otherwise a block that could not be read is left white in the page.
  bool ConvertsUnreadRows() const;
  // Whether the converted pixels go through the page's colour step.
  bool HasColourStep() const { return colour_ != nullptr; }

  // Converts `columns` stored pixels into row `out` of a page of format(),
  // starting at page column x0 (a multiple of 8 for Bilevel). rows[i] is the
  // stored row of input i, from the block's first column.
  void Convert(std::span<const std::uint8_t* const> rows, std::uint8_t* out, std::uint32_t x0,
               std::uint32_t columns) const;

 private:
  enum class Model { Grey, Rgb, Palette, Cmyk };
  enum class Alpha { None, Associated, Unassociated };

  RowConversion() = default;
  static std::optional<RowConversion> OwnConversion(TIFF* tif, const SampleLayout& s,
                                                    std::string* why);
  void ConvertSamples(std::span<const std::uint8_t* const> rows, std::uint8_t* out,
                      std::uint32_t x0, std::uint32_t columns) const;
  // The colour step takes the samples themselves (CMYK inks, 16-bit RGB)
  // rather than the converted pixels.
  bool StepTakesSamples() const;
  bool StepTakesWideSamples() const;

  SampleLayout layout_;
  DirectKind kind_ = DirectKind::None;
  PixelFormat format_ = PixelFormat::Rgb32;
  std::array<std::uint16_t, kMaxPlanes> planes_{};
  std::size_t planeCount_ = 1;
  std::array<std::uint32_t, 256> palette_{};       // Palette8
  std::shared_ptr<const ColourTransform> colour_;  // the embedded profile's, when used

  // Own conversion: where each channel's samples are, and how they combine.
  Model model_ = Model::Grey;
  Alpha alpha_ = Alpha::None;
  SampleType type_;
  bool minIsWhite_ = false;
  std::size_t colourChannels_ = 1;
  // Per channel (colours, then alpha): its input and its sample within a pixel.
  std::array<std::size_t, kMaxPlanes> input_{};
  std::array<std::uint32_t, kMaxPlanes> offset_{};
  std::uint32_t stride_ = 1;              // samples per pixel within an input row
  std::vector<std::uint32_t> colourMap_;  // Palette: 0xFFRRGGBB per index
};

}  // namespace tavik
