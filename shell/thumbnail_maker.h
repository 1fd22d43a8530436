// Makes page thumbnails off the window's thread: one worker thread, a queue of
// the thumbnails wanted (a newer request replaces the ones not yet begun), and
// its own image of the file, opened through the same codecs as the viewer's.
// Each thumbnail is the page fitted into a square box in its corrected
// proportions, turned and inverted as the page is shown; a page that cannot be
// read in full gives a null image, and the first time, the page's problem as
// the file's codec words it for the page itself.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/image_problem.h"

namespace tavik {

struct ThumbnailJob {
  std::string path;        // the file
  std::uint32_t page = 0;  // zero-based page
  int turns = 0;           // quarter turns clockwise, 0..3
  bool negative = false;   // drawn inverted
  std::int32_t box = 0;    // the thumbnail fits in box x box pixels
  // Which reading of the file: a job of another reading than the last opens
  // the file anew (it changed on disk and was read again).
  std::uint32_t reading = 0;
  bool operator==(const ThumbnailJob&) const = default;
};

class ThumbnailMaker {
 public:
  // Told each thumbnail made, on the worker thread; the image is null for a
  // page that could not be read. `problems`: what reading the page met, each
  // problem once for as long as the file stays open (so a page made again
  // tells none); problems of the file as a whole are left to the viewer,
  // which meets them when it opens the file.
  using Done = std::function<void(const ThumbnailJob& job, const QImage& image,
                                  const std::vector<ImageProblem>& problems)>;

  ThumbnailMaker(CodecOpener openCodec, Done done);
  // Stops the worker, and waits for it: the page it is reading is abandoned
  // between strips, tiles or cells, and no thumbnail is told after this.
  ~ThumbnailMaker();
  ThumbnailMaker(const ThumbnailMaker&) = delete;
  ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

  // The thumbnails wanted now, first first; those of an earlier request not
  // yet begun are dropped.
  void Request(std::vector<ThumbnailJob> jobs);

 private:
  void Work();
  // Makes one thumbnail with the worker's image, opening the job's file when
  // it is not the one open; puts the page's problems in `problems` (empty).
  QImage Make(const ThumbnailJob& job, std::vector<ImageProblem>& problems);

  // Raised when the maker is dropped: the worker's codec stops decoding.
  std::atomic<bool> abandon_{false};
  const CodecOpener openCodec_;  // opens codecs that watch abandon_
  const Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ThumbnailJob> queue_;  // guarded by mutex_
  bool stop_ = false;               // guarded by mutex_
  // The worker's own; touched by the worker thread only.
  std::unique_ptr<Image> image_;
  std::string openPath_;
  std::uint32_t openReading_ = 0;
  // Pages of the open file whose reading met a problem: the codec tells a
  // page's problem once and may then draw what part of it it could read, so
  // these are not drawn again.
  std::set<std::uint32_t> unreadable_;
  std::thread worker_;  // last: started once the rest is made
};

}  // namespace tavik
