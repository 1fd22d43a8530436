#include "platform/tiff_codec.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

#include "platform/decoded_page.h"
#include "platform/scaler.h"

namespace tavik {
namespace {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

class TiffCodec final : public ImageCodec {
 public:
  TiffCodec(TiffHandle tif, std::string path) : tif_(std::move(tif)), path_(std::move(path)) {
    dimensions_.push_back(kFrameDimensionPage);
    pages_ = TIFFNumberOfDirectories(tif_.get());
  }

  const std::vector<FrameDimensionId>& Dimensions() const override { return dimensions_; }

  std::uint32_t FrameCount(const FrameDimensionId& dimension) const override {
    return dimension == kFrameDimensionPage ? pages_ : 0;
  }

  Status SelectFrame(const FrameDimensionId& dimension, std::uint32_t index) override {
    if (!(dimension == kFrameDimensionPage) || index >= pages_) return Status::InvalidParameter;
    if (!TIFFSetDirectory(tif_.get(), static_cast<tdir_t>(index))) return Status::Damaged;
    active_ = index;
    decoded_.reset();
    return Status::Ok;
  }

  Status ActiveFrameInfo(FrameInfo* info) const override {
    TIFF* tif = tif_.get();
    std::uint32_t w = 0, h = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
      return Status::Damaged;
    float xres = 72.0f, yres = 72.0f;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_CENTIMETER) {
      xres *= 2.54f;
      yres *= 2.54f;
    }
    info->width = w;
    info->height = h;
    info->xDpi = xres;
    info->yDpi = yres;
    return Status::Ok;
  }

  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override {
    if (!decoded_) {
      Status status = Decode();
      if (status != Status::Ok) return status;
    }
    DrawPageScaled(*decoded_, target, x, y, width, height);
    return Status::Ok;
  }

  std::optional<ImageProblem> TakeProblem() override {
    if (problems_.empty()) return std::nullopt;
    ImageProblem p = problems_.front();
    problems_.erase(problems_.begin());
    return p;
  }

 private:
  Status Decode() {
    FrameInfo info;
    if (ActiveFrameInfo(&info) != Status::Ok) return Status::Damaged;
    auto page = std::make_unique<DecodedPage>();
    page->format = PixelFormat::Argb32;
    page->width = info.width;
    page->height = info.height;
    page->stride = static_cast<std::size_t>(info.width) * 4;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(info.width) * info.height);
    if (!TIFFReadRGBAImageOriented(tif_.get(), info.width, info.height, raster.data(),
                                   ORIENTATION_TOPLEFT, 0)) {
      problems_.push_back({Status::Damaged, path_ + ": page " + std::to_string(active_ + 1) +
                                                " could not be decoded"});
    }
    page->bytes.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
      const std::uint32_t p = raster[i];
      const std::uint32_t argb = (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) |
                                 TIFFGetB(p);
      std::memcpy(page->bytes.data() + i * 4, &argb, 4);
    }
    decoded_ = std::move(page);
    return Status::Ok;
  }

  TiffHandle tif_;
  std::string path_;
  std::vector<FrameDimensionId> dimensions_;
  std::uint32_t pages_ = 0;
  std::uint32_t active_ = 0;
  std::unique_ptr<DecodedPage> decoded_;
  std::vector<ImageProblem> problems_;
};

}  // namespace

std::unique_ptr<ImageCodec> OpenTiffCodec(const std::string& path, Status* status,
                                          std::string* message) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TiffHandle tif(TIFFOpen(path.c_str(), "r"));
  if (!tif) {
    *status = Status::UnknownFormat;
    *message = path + ": " + StatusText(*status);
    return nullptr;
  }
  *status = Status::Ok;
  return std::make_unique<TiffCodec>(std::move(tif), path);
}

}  // namespace tavik
