// Result of an image-codec or drawing call.
#pragma once

namespace tavik {

enum class Status {
  Ok,
  InvalidParameter,  // a null output, an index or count out of range
  NoImage,           // the wrapper holds no image (nothing opened, or the open failed)
  OutOfMemory,       // an allocation failed
  NotFound,          // the file does not exist
  AccessDenied,      // no permission to read the file
  NotAFile,          // a directory, FIFO, device or other non-regular file
  EmptyFile,         // the file has no bytes
  UnknownFormat,     // not an image this codec reads
  Damaged,           // the file or a page is truncated or corrupt
  TooLarge,          // a page's decoded pixels would pass the memory budget
  ReadError,         // an I/O error while reading
};

// A short English reason, suitable after "file: ".
const char* StatusText(Status status);

}  // namespace tavik
