// The TIFF decoder, over libtiff.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/image/file_access.h"
#include "platform/image/image_codec.h"
#include "platform/image/status.h"

namespace tavik {

// How a codec decodes pages ahead, and who hears of where pages are decoded.
// The defaults are the viewer's, and the program's codec list opens with them
// unless given others; tests and benchmarks set their own to shorten the wait or
// to watch the decoding.
struct TiffCodecOptions {
  // How long the codec must have asked for nothing new (no page drawn) before
  // its background decoder starts on the neighbours of the page shown: a page
  // that is shown and left at once (a one-shot render, pages turned in quick
  // succession, a scroll in progress) keeps both cores for the work in front of
  // the user, and nobody waits for a decode they would drop.
  std::chrono::milliseconds settleTime{500};
  // Told of each page to be shown that was decoded on the caller's thread,
  // being neither kept from before nor decoded ahead (for a page drawn from its
  // blocks: once, when a draw first decodes blocks here). May be empty.
  std::function<void(std::uint32_t page)> decodedOnCallerThread;
  // Told whether the background decoder is idle (nothing queued or running)
  // each time that changes; as PagePrefetcher::IdleChanged. May be empty.
  std::function<void(bool idle)> backgroundIdle;
  // The most target pixels a side any page will be drawn at (a thumbnailer's
  // size); 0, the viewer's, for any zoom. Pages of JPEG strips are then decoded
  // reduced by libjpeg, for a fraction of a full decode.
  std::uint32_t largestDraw = 0;
  // The background decoder starts on page 1 as soon as the file is open, without
  // the settle time, and the first draw of page 1 takes its decode (waiting for
  // it if it is still running): for a program that opens its file before its
  // window exists and has other work to do until it can draw (the viewer's
  // start). Where there is no second core the page is decoded when first drawn.
  bool decodeFirstPageAtOnce = false;
};

// The TIFF codec's factory (see codec_factory.h), with `options`: reads the
// directory chain of the opened file (structure only, no pixels). Pages are
// decoded when first drawn. On failure returns null and sets *status
// (UnknownFormat when the file is not a TIFF, so another codec may try it) and
// *message (one line naming the file).
std::unique_ptr<ImageCodec> OpenTiffCodec(std::shared_ptr<const ReadableFile> file, Status* status,
                                          std::string* message, TiffCodecOptions options = {});

}  // namespace tavik
