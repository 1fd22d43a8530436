#include "platform/tiff/image_library.h"

#include <tiffio.h>

namespace tavik {
namespace {

// Touched only on the user-interface thread, at start-up and at exit.
struct LibraryState {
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
  if (s.depth++ == 0) {
    s.previous_error = TIFFSetErrorHandler(nullptr);
    s.previous_warning = TIFFSetWarningHandler(nullptr);
  }
}

void ImageLibraryShutdown() {
  LibraryState& s = State();
  if (s.depth == 0) return;
  if (--s.depth == 0) {
    TIFFSetErrorHandler(s.previous_error);
    TIFFSetWarningHandler(s.previous_warning);
  }
}

}  // namespace tavik
