#include "platform/tiff/image_library.h"

#include <tiffio.h>

#include <mutex>

namespace tavik {
namespace {

// Start-up and shut-down run on the user-interface thread; KeepLibtiffQuiet
// runs wherever a TIFF handle is opened, the background decoder included.
struct LibraryState {
  std::mutex mutex;
  bool quietForGood = false;  // KeepLibtiffQuiet has installed the quiet handlers
  int depth = 0;
  TIFFErrorHandler previous_error = nullptr;
  TIFFErrorHandler previous_warning = nullptr;
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

}  // namespace

void ImageLibraryStartup() {
  LibraryState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.depth++ == 0) {
    s.previous_error = TIFFSetErrorHandler(nullptr);
    s.previous_warning = TIFFSetWarningHandler(nullptr);
  }
}

void ImageLibraryShutdown() {
  LibraryState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.depth == 0) return;
  if (--s.depth == 0) {
    TIFFSetErrorHandler(s.previous_error);
    TIFFSetWarningHandler(s.previous_warning);
  }
}

void KeepLibtiffQuiet() {
  LibraryState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.quietForGood || s.depth > 0) return;
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  s.quietForGood = true;
}

}  // namespace tavik
