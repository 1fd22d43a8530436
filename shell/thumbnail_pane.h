// The thumbnails pane left of the page: one thumbnail per page of the open
// file, in the page's corrected proportions, turned and inverted as the page
// is shown, with its number under it. The active page is highlighted and kept
// in view; a click or Enter on a thumbnail goes to its page; the arrow keys
// move within the pane while it has the focus; the page's other keys still
// reach the page.
//
// Thumbnails are made only for the rows in view and a few beyond, on the
// maker's worker thread, and kept in a cache with a budget; the rows out of
// view let theirs go. A page that cannot be read shows a placeholder, and its
// problem is told as the page's own are, once while the file stays open (not
// again when its thumbnail is made anew); a file read anew starts afresh.
#pragma once

#include <QListWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/view_state.h"
#include "platform/image/image.h"
#include "shell/thumbnail_cache.h"
#include "shell/thumbnail_maker.h"

namespace tavik {

class ThumbnailPane final : public QListWidget {
 public:
  // The side of the square a thumbnail fits in, in the pane's pixels.
  static constexpr std::int32_t kBox = 96;
  // Rows beyond those in view whose thumbnails are made ahead.
  static constexpr int kRowsBeyond = 2;
  // What the thumbnails kept may take.
  static constexpr std::size_t kCacheBudgetBytes = std::size_t{32} << 20;

  struct Target {
    // Go to the page at zero-based `index`.
    std::function<void(std::uint32_t index)> goTo;
    // The quarter turns the page at `index` is shown with.
    std::function<int(std::uint32_t index)> turnsOf;
    // A key the pane does not use itself, for the page.
    std::function<void(QKeyEvent* event)> pageKey;
    // A page's problem met making its thumbnail, for the user.
    std::function<void(const ImageProblem& problem)> problem;
  };

  ThumbnailPane(QWidget* parent, CodecOpener openCodec, Target target);
  ~ThumbnailPane() override;

  // Follows the viewer's state: the file and its pages, the active page, the
  // negative view, and any page's turns.
  void Show(const ViewState& state);
  // The open file was read (anew): its thumbnails are made again from it, and
  // its pages' problems told again.
  void FileRead();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The arrow keys, Home, End and Enter work in the pane; every other key is the page's.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The job of the thumbnail row `row` shows now.
  ThumbnailJob JobOf(int row) const;
  // The first and last rows in view (wholly or in part); {0, -1} when none.
  std::pair<int, int> RowsInView() const;
  // Tells the timing log (tavikview.pane) once the rows in view all show
  // their thumbnails, once for each such range since the pane was shown.
  void NoteInViewMade();
  // Gives the rows in view (and a few beyond) their thumbnails from the cache,
  // asks the maker for the rest, and lets the other rows' go.
  void FillRowsInView();
  // A thumbnail made on the worker, back on the window's thread.
  void Made(const ThumbnailJob& job, const QImage& image,
            const std::vector<ImageProblem>& problems);
  // Drops every thumbnail shown, kept and asked for.
  void Forget();
  void SetThumbnail(int row, const ThumbnailJob& job, const QImage& image);
  void GoTo(int row);

  Target target_;
  ViewState state_;
  ThumbnailCache cache_{kCacheBudgetBytes};
  std::uint32_t reading_ = 0;              // counts the times the file was read; see ThumbnailJob
  std::map<int, ThumbnailJob> shown_;      // rows showing a thumbnail or the placeholder: of what
  double shownAtMs_ = 0;                   // monotonic ms of the last showEvent, for the timing log
  std::pair<int, int> toldInView_{0, -1};  // the rows in view NoteInViewMade told last
  std::unique_ptr<ThumbnailMaker> maker_;  // reset first on destruction: no thumbnail comes after
};

}  // namespace tavik
