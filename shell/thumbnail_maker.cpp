/*
 * Runs one worker thread that takes jobs from the front of a queue shared under mutex_, makes each
 * thumbnail with an image it keeps open between jobs, and hands the result to done_ on that same
 * thread. Request replaces the whole queue. The destructor raises abandon_ so the current decode
 * stops, then sets stop_ and joins the worker.
 */
#include "shell/thumbnail_maker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/corrected_size.h"
#include "platform/image/image_codec.h"
#include "platform/raster/framebuffer.h"
#include "platform/raster/negative.h"
#include "platform/raster/quarter_turn.h"

namespace tavik {

// Wraps the given opener so that every codec it opens stops decoding once abandon_ is raised.
ThumbnailMaker::ThumbnailMaker(CodecOpener openCodec, Done done)
    : openCodec_([open = std::move(openCodec), this](const std::string& path, Status* status,
                                                     std::string* message) {
        auto codec = open(path, status, message);
        if (codec) codec->StopWhen(&abandon_);
        return codec;
      }),
      done_(std::move(done)),
      worker_([this] { Work(); }) {}

ThumbnailMaker::~ThumbnailMaker() {
  // Raised before the lock is taken, so a decode under way stops even though the worker holds no
  // lock while it draws.
  abandon_ = true;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void ThumbnailMaker::Request(std::vector<ThumbnailJob> jobs) {
  {
    const std::lock_guard lock(mutex_);
    queue_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
  }
  wake_.notify_all();
}

void ThumbnailMaker::Work() {
  for (;;) {
    ThumbnailJob job;
    {
      std::unique_lock lock(mutex_);
      // Sleeps until there is a job or the maker stops; stop_ wins over any jobs still queued.
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    std::vector<ImageProblem> problems;
    const QImage image = Make(job, problems);
    if (abandon_) return;  // drawn in part at most
    done_(job, image, problems);
  }
}

QImage ThumbnailMaker::Make(const ThumbnailJob& job, std::vector<ImageProblem>& problems) {
  // A new path or a new reading drops the open image, and the pages known unreadable go with it. A
  // file that fails to open leaves image_ null, so each job for it gives a null image until the
  // path or reading changes.
  if (!image_ || openPath_ != job.path || openReading_ != job.reading) {
    openPath_ = job.path;
    openReading_ = job.reading;
    unreadable_.clear();
    image_ = Image::Create(openCodec_);
    if (image_ && image_->Open(job.path) != Status::Ok) image_.reset();
    // The file's own problems, found on opening it, are the viewer's to tell.
    while (image_ && image_->TakeProblem()) continue;
  }
  if (!image_ || job.box <= 0 || unreadable_.contains(job.page)) return {};
  FrameDimensionId dimension{};
  FrameInfo info;
  if (image_->GetFrameDimensionsList(&dimension, 1) != Status::Ok ||
      image_->SelectActiveFrame(dimension, job.page) != Status::Ok ||
      image_->GetFrameInfo(&info) != Status::Ok)
    return {};
  // The turned page fitted into the box; drawn upright, then turned.
  const CorrectedSize page = CorrectedSizeOf(info, job.turns);
  // Example: a corrected page of 200 by 100 in a box of 96 scales by min(0.48, 0.96) = 0.48,
  // giving 96 by 48; each side is kept at least 1.
  const double scale = std::min(static_cast<double>(job.box) / page.width,
                                static_cast<double>(job.box) / page.height);
  const auto width = std::max(1, static_cast<std::int32_t>(std::lround(page.width * scale)));
  const auto height = std::max(1, static_cast<std::int32_t>(std::lround(page.height * scale)));
  // An odd number of turns swaps the sides, so the upright frame is height by width; UprightOf
  // maps each shown pixel back into it.
  const bool swaps = (job.turns & 1) != 0;
  const QuarterTurn turn{job.turns & 3, swaps ? height : width, swaps ? width : height};
  Framebuffer upright(turn.width, turn.height);
  const Status drawn = image_->DrawScaled(upright, 0, 0, turn.width, turn.height);
  while (auto problem = image_->TakeProblem()) problems.push_back(std::move(*problem));
  // Any problem marks the page unreadable even when DrawScaled returned Ok, since the codec may
  // then have drawn only part of it.
  if (drawn != Status::Ok || !problems.empty()) {
    unreadable_.insert(job.page);
    return {};
  }
  Framebuffer shown(width, height);
  for (std::int32_t v = 0; v < height; ++v) {
    Argb* row = shown.row(v);
    for (std::int32_t u = 0; u < width; ++u) {
      const auto p = turn.UprightOf(u, v);
      row[u] = upright.pixel(p.x, p.y);
    }
  }
  if (job.negative) InvertRect(shown, 0, 0, width, height);
  QImage out(width, height, QImage::Format_RGB32);
  for (std::int32_t v = 0; v < height; ++v)
    std::copy_n(shown.row(v), width, reinterpret_cast<Argb*>(out.scanLine(v)));
  return out;
}

}  // namespace tavik
