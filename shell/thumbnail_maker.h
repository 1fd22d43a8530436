// Makes page thumbnails off the window's thread: one worker thread, a queue of
// the thumbnails wanted (a newer request replaces the ones not yet begun), and
// its own image of the file, opened through the same codecs as the viewer's.
// Each thumbnail is the page fitted into a square box in its corrected
// proportions, turned and inverted as the page is shown; a page that cannot be
// read in full gives a null image.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"

namespace tavik {

struct ThumbnailJob {
  std::string path;        // the file
  std::uint32_t page = 0;  // zero-based page
  int turns = 0;           // quarter turns clockwise, 0..3
  bool negative = false;   // drawn inverted
  std::int32_t box = 0;    // the thumbnail fits in box x box pixels
  bool operator==(const ThumbnailJob&) const = default;
};

class ThumbnailMaker {
 public:
  // Told each thumbnail made, on the worker thread; the image is null for a
  // page that could not be read.
  using Done = std::function<void(const ThumbnailJob& job, const QImage& image)>;

  ThumbnailMaker(CodecOpener openCodec, Done done);
  // Stops the worker after the thumbnail it is making, and waits for it.
  ~ThumbnailMaker();
  ThumbnailMaker(const ThumbnailMaker&) = delete;
  ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

  // The thumbnails wanted now, first first; those of an earlier request not
  // yet begun are dropped.
  void Request(std::vector<ThumbnailJob> jobs);

 private:
  void Work();
  // Makes one thumbnail with the worker's image, opening the job's file when
  // it is not the one open.
  QImage Make(const ThumbnailJob& job);

  const CodecOpener openCodec_;
  const Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ThumbnailJob> queue_;  // guarded by mutex_
  bool stop_ = false;               // guarded by mutex_
  // The worker's own; touched by the worker thread only.
  std::unique_ptr<Image> image_;
  std::string openPath_;
  std::thread worker_;  // last: started once the rest is made
};

}  // namespace tavik
