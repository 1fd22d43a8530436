// The image codec as the viewer core sees it: one image file, its frames, the
// active frame's facts (size, resolution), and drawing of the active frame.
//
// Every query writes its output only on success, so a caller that presets its
// outputs keeps the preset when a query fails. Pages are decoded when they are
// first drawn after becoming active, never at open time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/frame_dimension.h"
#include "platform/image/frame_info.h"
#include "platform/image/image_problem.h"
#include "platform/image/status.h"
#include "platform/raster/framebuffer.h"

namespace tavik {

class ImageCodec;  // the decoder behind an Image, chosen at open time

// Finds the decoder for the file at `path`: the codec that reads it, or null
// with *status and *message (one line naming the file) saying why not.
using CodecOpener = std::function<std::unique_ptr<ImageCodec>(
    const std::string& path, Status* status, std::string* message)>;

class Image {
 public:
  // A wrapper holding no image yet, whose Open asks `opener` for the file's
  // decoder; null when memory for it cannot be had.
  static std::unique_ptr<Image> Create(CodecOpener opener) noexcept;
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Opens the file at `path` (a Linux file name: any bytes but NUL). Reads the
  // file's structure only. On failure the wrapper holds no image.
  Status Open(const std::string& path);
  bool HasImage() const;

  Status GetFrameDimensionsCount(std::uint32_t* count) const;
  // Writes the first `count` identifiers; fails when count exceeds the number held.
  Status GetFrameDimensionsList(FrameDimensionId* ids, std::uint32_t count) const;
  Status GetFrameCount(const FrameDimensionId& dimension, std::uint32_t* count) const;
  Status SelectActiveFrame(const FrameDimensionId& dimension, std::uint32_t index);

  // The active frame's facts, read at once: its pixel size and resolution (dots
  // per inch) as shown upright, and whether, once drawn, it is known to be
  // opaque throughout (false when it may hold translucent pixels).
  Status GetFrameInfo(FrameInfo* info) const;

  // Draws the whole active frame scaled to the rectangle (x, y, width, height) in
  // the target's pixels, blended over what is there. Only target pixels inside both
  // the rectangle and the target are computed. Decodes the frame on first use.
  Status DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height);

  // The next problem not yet reported (open failure, damaged or undecodable page),
  // each one once; nullopt when there is none.
  std::optional<ImageProblem> TakeProblem();
  // The active frame's last draw drew nothing because the frame is still being
  // decoded behind (ImageCodec::DecodeBehind); it is drawn once that has ended.
  bool ActivePagePending() const;

 private:
  explicit Image(CodecOpener opener);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavik
