// A TIFF file being written by libtiff, its first error kept for the user
// rather than printed.
#pragma once

#include <tiffio.h>

#include <string>

namespace tavik {

class TiffOutput {
 public:
  // Opens `path` for writing, as BigTIFF when `big`.
  TiffOutput(const std::string& path, bool big);
  ~TiffOutput();
  TiffOutput(const TiffOutput&) = delete;
  TiffOutput& operator=(const TiffOutput&) = delete;

  TIFF* get() const { return tif_; }
  // libtiff's first error, or "write error" when it gave none.
  std::string Error() const;
  // Writes what is pending and closes the file; false on an error.
  bool Close();

 private:
  static int OnError(TIFF*, void* self, const char* module, const char* format, va_list args);
  static int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

  TIFF* tif_ = nullptr;
  std::string firstError_;
};

}  // namespace tavik
