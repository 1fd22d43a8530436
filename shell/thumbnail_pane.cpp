/*
 * Shows one list row per page and fills only the rows in view and kRowsBeyond around them.
 * FillRowsInView takes each wanted row's thumbnail from the cache or asks the maker for it. Made
 * brings the maker's results back to the window's thread, caches them, and shows them only while
 * they still match the row's current job. shown_ records which job each row displays. reading_ and
 * the file path let stale results be dropped after Show changes the file or FileRead reads it
 * anew.
 */
#include "shell/thumbnail_pane.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "shell/thumbnail_delegate.h"
#include "shell/timing_log.h"

namespace tavik {
namespace {

// A thumbnail centred above its number in a box of the pane's size, the box
// transparent around it.
QImage InBox(const QImage& image) {
  // The image is centred across and set against the bottom of the box; a 96 by 48 thumbnail lands
  // at (0, 48).
  QImage box(ThumbnailPane::kBox, ThumbnailPane::kBox, QImage::Format_ARGB32_Premultiplied);
  box.fill(Qt::transparent);
  QPainter(&box).drawImage((ThumbnailPane::kBox - image.width()) / 2,
                           ThumbnailPane::kBox - image.height(), image);
  return box;
}

// Shown for a page that cannot be read: a grey frame with a cross.
const QImage& Placeholder() {
  // Made once on first use and shared by every unreadable row: 72 by 96, three quarters of the box
  // wide.
  static const QImage box = [] {
    QImage image(ThumbnailPane::kBox * 3 / 4, ThumbnailPane::kBox,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::lightGray);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawRect(image.rect().adjusted(1, 1, -1, -1));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().topRight(), image.rect().bottomLeft());
    painter.end();
    return InBox(image);
  }();
  return box;
}

// Takes a row's thumbnail away.
void Unset(QListWidgetItem* row) {
  row->setData(ThumbnailDelegate::kThumbnailRole, QVariant());
}

}  // namespace

ThumbnailPane::ThumbnailPane(QWidget* parent, CodecOpener openCodec, Target target)
    : QListWidget(parent), target_(std::move(target)) {
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setWrapping(false);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(kBox, kBox));
  setItemDelegate(new ThumbnailDelegate(QSize(kBox, kBox), this));
  // Each grid cell is 8 pixels wider and taller than the item size set in Show, leaving a gap
  // around every row.
  setGridSize(QSize(kBox + 24, kBox + fontMetrics().height() + 16));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid cell width plus the vertical scroll bar and the frame on both sides, so no horizontal
  // bar is ever needed.
  setFixedWidth(kBox + 24 + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
  // done_ runs on the worker thread; the queued call carries copies of the job, image and problems
  // to Made on the pane's thread.
  maker_ = std::make_unique<ThumbnailMaker>(
      std::move(openCodec), [this](const ThumbnailJob& job, const QImage& image,
                                   const std::vector<ImageProblem>& problems) {
        QMetaObject::invokeMethod(
            this, [this, job, image, problems] { Made(job, image, problems); },
            Qt::QueuedConnection);
      });
  connect(this, &QListWidget::clicked, this, [this](const QModelIndex& i) { GoTo(i.row()); });
  connect(this, &QListWidget::activated, this, [this](const QModelIndex& i) { GoTo(i.row()); });
  // Scrolling brings other rows into view, so the wanted thumbnails are worked out again.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FillRowsInView(); });
}

ThumbnailPane::~ThumbnailPane() {
  maker_.reset();
}

void ThumbnailPane::Show(const ViewState& state) {
  // A different path or page count counts as a new file and the rows are rebuilt; otherwise the
  // rows stay and only the active page, turns or negative may differ.
  const bool newFile = state.path != state_.path || state.pageCount != state_.pageCount;
  state_ = state;
  if (newFile) {
    Forget();
    clear();
    const QSize itemSize(kBox + 16, kBox + fontMetrics().height() + 8);
    // The row count is capped at INT32_MAX, the most an int row index can hold.
    const auto rows = static_cast<int>(std::min<std::uint32_t>(state.pageCount, INT32_MAX));
    for (int row = 0; row < rows; ++row) {
      auto* entry = new QListWidgetItem(QString::number(row + 1), this);
      entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      // The same size with or without its thumbnail yet: a box and a line of text.
      entry->setSizeHint(itemSize);
    }
  }
  // A page beyond the rows there are leaves the selection as it is.
  if (state.pageCount > 0 && state.page < static_cast<std::uint32_t>(count())) {
    const int row = static_cast<int>(state.page);
    if (currentRow() != row) setCurrentRow(row);
    scrollToItem(item(row));
  }
  // Turns or negative may have changed, so every row in range is compared with its current job
  // again.
  FillRowsInView();
}

void ThumbnailPane::FileRead() {
  // Every later job then differs from earlier ones in reading, so Made drops old results still on
  // their way.
  ++reading_;
  Forget();
}

void ThumbnailPane::Forget() {
  // An empty request drops every job the maker has not begun.
  maker_->Request({});
  cache_.Clear();
  for (const auto& entry : shown_) Unset(item(entry.first));
  shown_.clear();
  // Lets the timing log tell the rows in view again.
  toldInView_ = {0, -1};
}

void ThumbnailPane::showEvent(QShowEvent* event) {
  shownAtMs_ = MonotonicMs();
  toldInView_ = {0, -1};
  QListWidget::showEvent(event);
  FillRowsInView();
}

void ThumbnailPane::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  FillRowsInView();
}

void ThumbnailPane::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Only unmodified keys move within the list, with the keypad flag ignored; Ctrl+Home,
      // Ctrl+Right and the like fall through to the page.
      if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QListWidget::keyPressEvent(event);
        return;
      }
      break;
    default:
      break;
  }
  // Every other key goes to pageKey; when none is set, the key is dropped.
  if (target_.pageKey) target_.pageKey(event);
}

ThumbnailJob ThumbnailPane::JobOf(int row) const {
  const auto page = static_cast<std::uint32_t>(row);
  // turns is masked to 0..3, so the job compares equal to one made with the same turn whatever
  // count turnsOf returns.
  return {.path = state_.path,
          .page = page,
          .turns = target_.turnsOf ? target_.turnsOf(page) & 3 : 0,
          .negative = state_.negative,
          .box = kBox,
          .reading = reading_};
}

std::pair<int, int> ThumbnailPane::RowsInView() const {
  if (count() == 0) return {0, -1};
  const QRect area = viewport()->rect();
  // Points one pixel inside the top and bottom edges, at the centre column, find the rows those
  // edges cut. Over no row, the top falls back to 0 and the bottom to count() - 1.
  const QModelIndex top = indexAt(QPoint(area.center().x(), area.top() + 1));
  const QModelIndex bottom = indexAt(QPoint(area.center().x(), area.bottom() - 1));
  return {top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : count() - 1};
}

void ThumbnailPane::FillRowsInView() {
  if (!isVisible() || count() == 0) return;
  const auto [top, bottom] = RowsInView();
  // Example: rows 10 to 17 in view with kRowsBeyond 2 give the range 8 to 19, clamped to the rows
  // there are.
  const int first = std::max(0, top - kRowsBeyond);
  const int last = std::min(count() - 1, bottom + kRowsBeyond);
  // The rows out of range give their thumbnails back (the cache keeps them).
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (it->first < first || it->first > last) {
      Unset(item(it->first));
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<ThumbnailJob> wanted;
  for (int row = first; row <= last; ++row) {
    const ThumbnailJob job = JobOf(row);
    // A row already showing this very job is skipped; one showing an older turn or negative is
    // filled again.
    if (const auto shown = shown_.find(row); shown != shown_.end() && shown->second == job)
      continue;
    // A cache hit is shown at once, and Find also makes it the most recently used entry.
    if (const auto kept = cache_.Find(job)) {
      SetThumbnail(row, job, *kept);
    } else {
      wanted.push_back(job);
    }
  }
  // Sent even when empty, so the jobs of rows scrolled away leave the queue.
  maker_->Request(std::move(wanted));
  NoteInViewMade();
}

void ThumbnailPane::NoteInViewMade() {
  // Nothing is worked out unless the pane's debug lines are on.
  if (!lcPaneTiming().isDebugEnabled() || !isVisible()) return;
  const std::pair<int, int> rows = RowsInView();
  // An empty range, or the range told last, is not told again.
  if (rows.second < rows.first || rows == toldInView_) return;
  for (int row = rows.first; row <= rows.second; ++row) {
    const auto shown = shown_.find(row);
    if (shown == shown_.end() || !(shown->second == JobOf(row))) return;
  }
  toldInView_ = rows;
  const double now = MonotonicMs();
  qCDebug(lcPaneTiming, "rows %d-%d of %d made, %.1f ms since shown t=%.3f", rows.first + 1,
          rows.second + 1, count(), now - shownAtMs_, now);
}

void ThumbnailPane::Made(const ThumbnailJob& job, const QImage& image,
                         const std::vector<ImageProblem>& problems) {
  // Made from a file no longer shown, or as it was before it was read anew.
  if (job.path != state_.path || job.reading != reading_) return;
  // Problems are told here only, as the maker gives them; a thumbnail later taken from the cache
  // tells none.
  if (target_.problem)
    for (const ImageProblem& problem : problems) target_.problem(problem);
  // Cached even when the row no longer wants it as made, so a change back finds it. A null image
  // is cached too and later shows the placeholder.
  cache_.Put(job, image);
  const auto row = static_cast<int>(job.page);
  // Only a thumbnail still wanted as made (same turns, same negative) is shown.
  if (row < count() && JobOf(row) == job) SetThumbnail(row, job, image);
  NoteInViewMade();
}

void ThumbnailPane::SetThumbnail(int row, const ThumbnailJob& job, const QImage& image) {
  // A null image stands for a page that could not be read, and shows the shared placeholder.
  item(row)->setData(ThumbnailDelegate::kThumbnailRole,
                     image.isNull() ? Placeholder() : InBox(image));
  shown_[row] = job;
}

void ThumbnailPane::GoTo(int row) {
  // A click on the active page does nothing, and neither does a negative row.
  if (row < 0 || static_cast<std::uint32_t>(row) == state_.page) return;
  if (target_.goTo) target_.goTo(static_cast<std::uint32_t>(row));
}

}  // namespace tavik
