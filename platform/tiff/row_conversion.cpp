/*
 * Chooses how a TIFF directory's stored rows become page pixels (a common direct kind, a
 * sample-by-sample conversion built here, or libtiff's RGBA interface) and then converts rows
 * along that route. For picks the route; OwnConversion records for the sample-by-sample route
 * where each channel's samples lie (input, offset, stride) and how channels combine. Convert runs
 * once per row: direct kinds go through ConvertRow, the rest through ConvertSamples in chunks of
 * kChunk pixels. An embedded profile's colour step is applied either to the raw samples or
 * afterwards to the converted pixels.
 */
#include "platform/tiff/row_conversion.h"

#include <algorithm>

#include "platform/tiff/pixel_words.h"
#include "platform/tiff/tiff_colour.h"

namespace tavik {
namespace {

// Pixels converted at a time through the per-channel level buffers on the stack.
constexpr std::uint32_t kChunk = 256;

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Whether libtiff's RGBA interface reads the page as stored: it takes signed
// samples for unsigned ones (LogL and LogLuv samples, signed by definition,
// it decodes as such), sets an unassociated alpha beside a grey level without
// multiplying it in (so translucent grey would show too bright), and refuses
// many layouts outright (*why then holds its reason).
bool RgbaReadsAsStored(TIFF* tif, const SampleLayout& s, std::string* why) {
  const bool logLuminance =
      s.photometric == PHOTOMETRIC_LOGL || s.photometric == PHOTOMETRIC_LOGLUV;
  // Signed samples are refused before asking libtiff, which would accept them and misread them.
  if (s.sampleFormat == SAMPLEFORMAT_INT && !logLuminance) return false;
  if (IsGrey(s) && s.extraCount > 0 && s.firstExtra == EXTRASAMPLE_UNASSALPHA) return false;
  char message[1024] = {};
  TIFFRGBAImage image{};
  // OK only tests the layout; Begin is tried as well, since it can still refuse. Either one fills
  // `message`.
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message)) {
    *why = message;
    return false;
  }
  // Begin is called only to learn whether it succeeds, so its setup is released at once.
  TIFFRGBAImageEnd(&image);
  return true;
}

// As libtiff's RGBA interface turns 8-bit CMYK into RGB.
std::uint32_t InkToRgb(std::uint32_t ink, std::uint32_t keep) {
  // E.g. ink 0 with keep 200 gives 200; ink 255 gives 0 whatever keep is.
  return keep * (255 - ink) / 255;
}

}  // namespace

RowConversion RowConversion::Direct(TIFF* tif, const SampleLayout& s, DirectKind kind) {
  RowConversion c;
  c.layout_ = s;
  c.kind_ = kind;
  c.format_ = FormatFor(kind);
  // The colour map is turned into 256 ready words once, so each row converts its indices by
  // lookup.
  if (kind == DirectKind::Palette8) {
    bool ok = false;
    c.palette_ = PaletteWords(tif, &ok);
  }
  return c;
}

std::optional<RowConversion> RowConversion::For(TIFF* tif, const SampleLayout& s,
                                                std::string* why) {
  std::string reason;
  std::optional<RowConversion> result;
  // Looked up before any check, because both the choice of route and the step attached at the end
  // depend on it.
  const std::shared_ptr<const ColourTransform> colour = TiffPageColour(tif, s);
  if (s.blockWidth == 0 || s.blockHeight == 0) {
    reason = "the page has no strip or tile size";
  } else if (!TIFFIsCODECConfigured(s.compression)) {
    reason = "its compression (" + std::to_string(s.compression) + ") is not built into libtiff";
  } else if (const DirectKind kind = ChooseDirect(s); kind != DirectKind::None) {
    if (kind == DirectKind::Palette8) {
      bool ok = false;
      // Called here only to learn whether the map exists; Direct builds the words again.
      PaletteWords(tif, &ok);
      if (!ok) reason = "its colour map is missing";
    }
    if (reason.empty()) result = Direct(tif, s, kind);
  } else {
    // A page with a profile is converted here when it can be, so its samples
    // meet its colour step; else as the RGBA interface reads it, without.
    std::string own;
    // With a profile, our conversion is tried first, so the colour step sees samples.
    if (colour) result = OwnConversion(tif, s, &own);
    // Without a result, the RGBA interface is asked; when it reads the page as stored, nullopt
    // with an empty reason hands the page to it.
    if (!result && !RgbaReadsAsStored(tif, s, &reason)) {
      // Cleared so that the reason left over is the one from this attempt.
      own.clear();
      result = OwnConversion(tif, s, &own);
      // Prefer our own words for what neither reader takes, else the RGBA interface's.
      if (!result && !own.empty()) reason = own;
    }
  }
  // Bilevel pages never get a colour step.
  if (result && result->format_ != PixelFormat::Bilevel) result->colour_ = colour;
  if (!result && why != nullptr) *why = reason;
  return result;
}

std::optional<RowConversion> RowConversion::OwnConversion(TIFF* tif, const SampleLayout& s,
                                                          std::string* why) {
  RowConversion c;
  c.layout_ = s;
  c.type_.bits = s.bitsPerSample;
  c.type_.format = s.sampleFormat;
  if (s.sampleFormat == SAMPLEFORMAT_IEEEFP) {
    double low = 0.0, high = 0.0;
    // Float samples use the SMin and SMax range only when both are present and it is not empty;
    // otherwise type_ keeps its default range.
    if (TIFFGetField(tif, TIFFTAG_SMINSAMPLEVALUE, &low) &&
        TIFFGetField(tif, TIFFTAG_SMAXSAMPLEVALUE, &high) && high > low) {
      c.type_.low = low;
      c.type_.high = high;
    }
  }
  if (!LevelsSupported(c.type_)) return std::nullopt;
  // Guards the subtraction below against wrapping.
  if (s.extraCount > s.samplesPerPixel) return std::nullopt;
  const std::uint32_t colourSamples = s.samplesPerPixel - s.extraCount;

  std::uint16_t photometric = s.photometric;
  if (photometric == 0xFFFF) {  // missing: as libtiff's RGBA interface assumes
    const bool fax =
        s.compression == COMPRESSION_CCITTFAX3 || s.compression == COMPRESSION_CCITTFAX4 ||
        s.compression == COMPRESSION_CCITTRLE || s.compression == COMPRESSION_CCITTRLEW;
    if (colourSamples == 1) {
      // A single-channel page with fax compression defaults to min-is-white.
      photometric = fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
    } else if (colourSamples == 3) {
      photometric = PHOTOMETRIC_RGB;
    } else {
      return std::nullopt;
    }
  }
  switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      c.model_ = Model::Grey;
      c.colourChannels_ = 1;
      c.minIsWhite_ = photometric == PHOTOMETRIC_MINISWHITE;
      break;
    case PHOTOMETRIC_RGB:
      if (colourSamples < 3) return std::nullopt;
      c.model_ = Model::Rgb;
      c.colourChannels_ = 3;
      break;
    case PHOTOMETRIC_PALETTE:
      // Indices of at most 16 bits fit the uint16 index buffer; float samples cannot index a map.
      if (s.bitsPerSample > 16 || s.sampleFormat == SAMPLEFORMAT_IEEEFP) return std::nullopt;
      c.model_ = Model::Palette;
      c.colourChannels_ = 1;
      c.colourMap_ = ColourMapWords(tif, s.bitsPerSample);
      if (c.colourMap_.empty()) {
        *why = "its colour map is missing";
        return std::nullopt;
      }
      break;
    case PHOTOMETRIC_SEPARATED: {
      std::uint16_t inks = INKSET_CMYK;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
      // Only the CMYK ink set with at least four samples is converted; any samples past four are
      // ignored.
      if (inks != INKSET_CMYK || s.samplesPerPixel < 4) return std::nullopt;
      c.model_ = Model::Cmyk;
      c.colourChannels_ = 4;
      break;
    }
    default:
      return std::nullopt;
  }
  // Alpha, for grey and colour only (palettes and CMYK ignore extra samples,
  // as libtiff's RGBA interface does).
  const bool alphaModel = c.model_ == Model::Grey || c.model_ == Model::Rgb;
  if (alphaModel && s.extraCount > 0) {
    // An unspecified extra sample counts as alpha only beside 3 or more colour samples; e.g. RGB
    // plus one extra (4 samples) is associated, grey plus one extra (2 samples) gets no alpha.
    if (s.firstExtra == EXTRASAMPLE_ASSOCALPHA ||
        (s.firstExtra == EXTRASAMPLE_UNSPECIFIED && s.samplesPerPixel > 3)) {
      c.alpha_ = Alpha::Associated;
    } else if (s.firstExtra == EXTRASAMPLE_UNASSALPHA) {
      c.alpha_ = Alpha::Unassociated;
    }
  }
  const std::size_t channels = c.colourChannels_ + (c.alpha_ != Alpha::None ? 1 : 0);
  // Alpha is the first sample after the colour samples; for RGBA that is sample 3.
  const auto alphaSample = static_cast<std::uint32_t>(colourSamples);
  // Separate planes give each channel its own input at offset 0 with stride 1. Contiguous samples
  // share input 0, each channel at its own offset; e.g. RGBA gets offsets 0,1,2,3 and stride 4.
  const bool separate = s.planar == PLANARCONFIG_SEPARATE && s.samplesPerPixel > 1;
  for (std::size_t i = 0; i < channels; ++i) {
    const std::uint32_t sample =
        i < c.colourChannels_ ? static_cast<std::uint32_t>(i) : alphaSample;
    if (separate) {
      c.planes_[i] = static_cast<std::uint16_t>(sample);
      c.input_[i] = i;
      c.offset_[i] = 0;
    } else {
      c.input_[i] = 0;
      c.offset_[i] = sample;
    }
  }
  c.planeCount_ = separate ? channels : 1;
  c.stride_ = separate ? 1 : s.samplesPerPixel;
  // Only grey without alpha stays 8-bit; palette and CMYK never take alpha here, so they get
  // Rgb32.
  if (c.model_ == Model::Grey) {
    c.format_ = c.alpha_ == Alpha::None ? PixelFormat::Gray8 : PixelFormat::Argb32;
  } else {
    c.format_ = c.alpha_ == Alpha::None ? PixelFormat::Rgb32 : PixelFormat::Argb32;
  }
  return c;
}

std::uint64_t RowConversion::InputRowBytes(std::size_t /*input*/, std::uint32_t pixels) const {
  if (kind_ != DirectKind::None) return PlainRowBytes(layout_, pixels);
  // E.g. 100 pixels of 16-bit RGBA: 100*4*16/8 = 800 bytes; 10 pixels of 1-bit grey round up to 2.
  // With separate planes stride_ is 1, so every input gives the same size.
  return (std::uint64_t{pixels} * stride_ * layout_.bitsPerSample + 7) / 8;
}

bool RowConversion::ConvertsUnreadRows() const {
  // Palette8 and the sample-by-sample route are excluded: their filled bytes pass through a colour
  // map or the layout's scaling, so white is not assured.
  return kind_ != DirectKind::None && kind_ != DirectKind::Palette8;
}

void RowConversion::Convert(std::span<const std::uint8_t* const> rows, std::uint8_t* out,
                            std::uint32_t x0, std::uint32_t columns) const {
  // 8-bit RGB meets its colour step straight from the samples, in one pass.
  if (colour_ && (kind_ == DirectKind::Rgb8 || kind_ == DirectKind::JpegYCbCr) &&
      colour_->ConvertRgbSamples(rows[0], out + std::size_t{x0} * 4, columns)) {
    return;
  }
  if (kind_ != DirectKind::None) {
    ConvertRow(kind_, layout_, palette_, rows[0], out, x0, columns);
  } else {
    ConvertSamples(rows, out, x0, columns);
  }
  // A step that already took the samples (CMYK inks, 16-bit RGB) must not run a second time on the
  // pixels.
  if (colour_ && !StepTakesSamples()) {
    colour_->ConvertPixels(format_, out + std::size_t{x0} * BytesPerPixel(format_), columns);
  }
}

bool RowConversion::StepTakesSamples() const {
  return kind_ == DirectKind::None && (model_ == Model::Cmyk || StepTakesWideSamples());
}

bool RowConversion::StepTakesWideSamples() const {
  // Only 16-bit unsigned RGB or CMYK without alpha, with a profile, hand full-depth samples to the
  // step.
  return colour_ && kind_ == DirectKind::None && type_.bits == 16 &&
         type_.format == SAMPLEFORMAT_UINT && alpha_ == Alpha::None &&
         (model_ == Model::Rgb || model_ == Model::Cmyk);
}

void RowConversion::ConvertSamples(std::span<const std::uint8_t* const> rows, std::uint8_t* out,
                                   std::uint32_t x0, std::uint32_t columns) const {
  const std::size_t channels = colourChannels_ + (alpha_ != Alpha::None ? 1 : 0);
  // NaN shows black: no light in grey, RGB and alpha, full ink in CMYK.
  const std::uint8_t nanColour = model_ == Model::Cmyk || minIsWhite_ ? 255 : 0;
  std::uint8_t levels[kMaxPlanes][kChunk];
  std::uint16_t indices[kChunk];
  const bool wide = StepTakesWideSamples();
  // Chunks keep the stack buffers bounded; e.g. 600 columns are done as 256, 256 and 88.
  for (std::uint32_t done = 0; done < columns; done += kChunk) {
    const std::uint32_t count = std::min(kChunk, columns - done);
    if (wide) {
      std::uint16_t samples[kChunk * 4];
      for (std::size_t c = 0; c < channels; ++c) {
        // Sample index of the chunk's first pixel for this channel; e.g. green of contiguous RGBA
        // in the second chunk starts at 256*4+1 = 1025 and steps by 4.
        const SampleRun run{std::uint64_t{done} * stride_ + offset_[c], stride_};
        // 16-bit samples are read unscaled and interleaved per pixel, as ConvertWide takes them.
        ReadIndices(16, rows[input_[c]], run, count, indices);
        for (std::uint32_t i = 0; i < count; ++i) samples[i * channels + c] = indices[i];
      }
      colour_->ConvertWide(samples, out + (std::size_t{x0} + done) * 4, count);
      continue;
    }
    for (std::size_t c = 0; c < channels; ++c) {
      const SampleRun run{std::uint64_t{done} * stride_ + offset_[c], stride_};
      if (model_ == Model::Palette) {
        ReadIndices(type_.bits, rows[input_[c]], run, count, indices);
      } else {
        const std::uint8_t nan = c < colourChannels_ ? nanColour : 255;
        ReadLevels(type_, rows[input_[c]], run, count, nan, levels[c]);
      }
    }
    const std::size_t first = std::size_t{x0} + done;
    switch (model_) {
      case Model::Grey:
        for (std::uint32_t i = 0; i < count; ++i) {
          const std::uint32_t grey = minIsWhite_ ? 255u - levels[0][i] : levels[0][i];
          if (alpha_ == Alpha::None) {
            out[first + i] = static_cast<std::uint8_t>(grey);
          } else {
            const std::uint32_t a = levels[1][i];
            // Associated alpha is already multiplied into the grey level; unassociated is
            // multiplied in here.
            const std::uint32_t v = alpha_ == Alpha::Associated ? grey : Premultiply(grey, a);
            StoreWord(out + (first + i) * 4, PackArgb(a, v, v, v));
          }
        }
        break;
      case Model::Rgb:
        for (std::uint32_t i = 0; i < count; ++i) {
          std::uint32_t r = levels[0][i], g = levels[1][i], b = levels[2][i], a = 255;
          if (alpha_ != Alpha::None) {
            a = levels[3][i];
            if (alpha_ == Alpha::Unassociated) {
              r = Premultiply(r, a);
              g = Premultiply(g, a);
              b = Premultiply(b, a);
            }
          }
          StoreWord(out + (first + i) * 4, PackArgb(a, r, g, b));
        }
        break;
      case Model::Palette: {
        const std::size_t size = colourMap_.size();
        for (std::uint32_t i = 0; i < count; ++i) {
          const std::uint16_t index = indices[i];
          // An index past the map (a map shorter than the depth) shows black.
          StoreWord(out + (first + i) * 4, index < size ? colourMap_[index] : 0xFF000000u);
        }
        break;
      }
      case Model::Cmyk:
        if (colour_) {
          std::uint8_t inks[kChunk * 4];
          for (std::uint32_t i = 0; i < count; ++i) {
            // Raw inks are interleaved per pixel so that the profile, not the fallback formula,
            // turns them into RGB.
            for (std::size_t c = 0; c < 4; ++c) inks[i * 4 + c] = levels[c][i];
          }
          colour_->ConvertInks(inks, out + first * 4, count);
          break;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
          // E.g. C 128 with K 0 gives keep 255 and red 255*127/255 = 127.
          const std::uint32_t keep = 255u - levels[3][i];
          StoreWord(out + (first + i) * 4,
                    PackArgb(255, InkToRgb(levels[0][i], keep), InkToRgb(levels[1][i], keep),
                             InkToRgb(levels[2][i], keep)));
        }
        break;
    }
  }
}

}  // namespace tavik
