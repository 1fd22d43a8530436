// Process-wide start-up and shut-down of the image layer, and the one owner of
// libtiff's process-wide message handlers.
//
// libtiff reports problems through process-wide handlers that by default print
// to standard error; the image layer reports problems itself (ImageProblem), so
// for the life of the application those handlers are replaced by quiet ones.
// The application starts the layer before any image is opened and shuts it
// down after the last image is gone. Every TIFF handle also makes sure the
// handlers are quiet before it opens a file, for programs that never start the
// layer (the render tool, tests).
#pragma once

namespace tavik {

// Installs the quiet handlers, keeping the previous ones. Nested calls are
// counted; only the first installs.
void ImageLibraryStartup();
// Restores the handlers the matching start-up replaced. A shut-down without a
// start-up does nothing.
void ImageLibraryShutdown();

// Installs the quiet handlers for good if no start-up has already; safe from
// any thread.
void KeepLibtiffQuiet();

}  // namespace tavik
