// What libtiff says through its message handlers while a strip or tile is
// decoded, taken as whether the block's data was lost. A decoder may meet
// broken data, say so, and still return success (a G4 strip with a bad code
// word comes back "read" with its lower part missing), so the return code alone
// does not tell a damaged block from a sound one. Every error counts; of the
// warnings, only those that say data was dropped or cut short do (an unknown
// tag, say, leaves the pixels whole).
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string_view>

namespace tavik {

// Whether a libtiff warning from `module` says that decoded data was lost.
bool LibtiffWarningLosesData(std::string_view module, std::string_view message);
// Whether a libjpeg warning says so (libtiff passes these on from "JPEGLib").
bool JpegWarningLosesData(std::string_view message);

// The messages of one TIFF handle that said data was lost, counted by the
// handle's own message handlers (see TiffHandle) on the thread reading through
// it.
class DataLossCount {
 public:
  // Makes this the count of `tif`, for LossWatch to find; it must outlive `tif`.
  void Attach(TIFF* tif);
  void NoteError() { ++messages_; }
  void NoteWarning(std::string_view module, std::string_view message) {
    if (LibtiffWarningLosesData(module, message)) ++messages_;
  }
  std::uint64_t messages() const { return messages_; }

 private:
  std::uint64_t messages_ = 0;
};

// Watches a TIFF handle across block reads. A handle without a DataLossCount
// (one opened by plain TIFFOpen) never reports a loss.
class LossWatch {
 public:
  explicit LossWatch(TIFF* tif);
  // Whether data was lost since the watch was made or last asked.
  bool Lost();

 private:
  const DataLossCount* count_;
  std::uint64_t seen_;
};

}  // namespace tavik
