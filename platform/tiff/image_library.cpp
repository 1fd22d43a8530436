#include "platform/tiff/image_library.h"

#include <tiffio.h>

namespace tavik {
namespace {

// Touched only on the user-interface thread, at start-up and at exit.
struct LibraryState {
  ImageLibraryCounters counters;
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
  ++s.counters.startups;
  if (s.depth++ == 0) {
    s.previous_error = TIFFSetErrorHandler(nullptr);
    s.previous_warning = TIFFSetWarningHandler(nullptr);
    s.counters.running = true;
  }
}

void ImageLibraryShutdown() {
  LibraryState& s = State();
  ++s.counters.shutdowns;
  if (s.depth == 0) return;
  if (--s.depth == 0) {
    TIFFSetErrorHandler(s.previous_error);
    TIFFSetWarningHandler(s.previous_warning);
    s.counters.running = false;
  }
}

ImageLibraryCounters GetImageLibraryCounters() {
  return State().counters;
}

}  // namespace tavik
