#include "shell/page_indicator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

namespace tavik {
namespace {

// How long a refused number is shown in the error style.
constexpr int kErrorMs = 900;
// The error style: dark red on a light red ground.
const QColor kErrorText(0x9b, 0x11, 0x11);
const QColor kErrorBase(0xff, 0xd8, 0xd8);

// The entry's width: room for "N / N" with as many digits as the count has
// (at least three), so the band does not move as pages change.
int EntryWidth(const QLineEdit& entry, std::uint32_t pageCount) {
  const int digits = std::max<int>(3, static_cast<int>(QString::number(pageCount).size()));
  const QString widest = QString(digits, QLatin1Char('8'));
  const int text = entry.fontMetrics().horizontalAdvance(widest + QStringLiteral(" / ") + widest);
  return text + 2 * entry.fontMetrics().averageCharWidth() + 8;  // frame and margins
}

}  // namespace

QString PageText(const ViewState& state) {
  if (!state.ready || state.pageCount == 0) return {};
  return QStringLiteral("%1 / %2").arg(state.page + 1).arg(state.pageCount);
}

QString ZoomText(const ViewState& state) {
  // A file with no pages shows a white window: no percent of anything.
  if (!state.ready || state.pageCount == 0) return {};
  return QStringLiteral("%1%").arg(std::llround(state.zoomPercent));
}

std::optional<std::uint32_t> TypedPage(const QString& text, std::uint32_t pageCount) {
  const QString number = text.section(QLatin1Char('/'), 0, 0).trimmed();
  if (number.isEmpty()) return std::nullopt;
  for (const QChar c : number) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qulonglong page = number.toULongLong(&ok);
  if (!ok || page < 1 || page > pageCount) return std::nullopt;
  return static_cast<std::uint32_t>(page - 1);
}

PageIndicator::PageIndicator(QWidget* parent, Target target)
    : QWidget(parent),
      target_(std::move(target)),
      entry_(new QLineEdit(this)),
      zoom_(new QLabel(this)),
      error_(new QTimer(this)) {
  setObjectName(QStringLiteral("page-indicator"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(6);
  row->addWidget(entry_);
  row->addWidget(zoom_);
  entry_->setObjectName(QStringLiteral("page-entry"));
  entry_->setAlignment(Qt::AlignCenter);
  // Reached by a click or Ctrl+G, never by Tab from the page.
  entry_->setFocusPolicy(Qt::ClickFocus);
  entry_->setFixedWidth(EntryWidth(*entry_, 0));
  entry_->setEnabled(false);
  entry_->installEventFilter(this);
  zoom_->setObjectName(QStringLiteral("zoom-percent"));
  zoom_->setMinimumWidth(zoom_->fontMetrics().horizontalAdvance(QStringLiteral("88888%")));
  error_->setSingleShot(true);
  error_->setInterval(kErrorMs);
  QObject::connect(error_, &QTimer::timeout, this, [this] {
    SetError(false);
    Revert();
    if (entry_->hasFocus()) entry_->selectAll();
  });
  QObject::connect(entry_, &QLineEdit::returnPressed, this, [this] { Submit(); });
  // Typing again ends the error at once.
  QObject::connect(entry_, &QLineEdit::textEdited, this, [this] {
    if (!error_->isActive()) return;
    error_->stop();
    SetError(false);
  });
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageIndicator::Show(const ViewState& state) {
  if (state.pageCount != pageCount_) {
    pageCount_ = state.pageCount;
    entry_->setFixedWidth(EntryWidth(*entry_, pageCount_));
  }
  entry_->setEnabled(pageCount_ > 0);
  const QString pageText = PageText(state);
  if (pageText != pageText_) {
    pageText_ = pageText;
    // Typed text stays while the user is at it.
    if (!(entry_->hasFocus() && entry_->isModified()) && !error_->isActive()) Revert();
  }
  const QString zoomText = ZoomText(state);
  if (zoom_->text() != zoomText) zoom_->setText(zoomText);
}

void PageIndicator::FocusEntry() {
  if (!entry_->isEnabled()) return;
  entry_->setFocus(Qt::ShortcutFocusReason);
  entry_->selectAll();
}

void PageIndicator::Submit() {
  if (error_->isActive()) return;  // the refused text is still on show
  if (const auto page = TypedPage(entry_->text(), pageCount_)) {
    entry_->setModified(false);
    target_.goTo(*page);
    Revert();
    if (target_.done) target_.done();
    return;
  }
  SetError(true);
  error_->start();
}

void PageIndicator::Revert() {
  entry_->setText(pageText_);
  entry_->setModified(false);
}

void PageIndicator::SetError(bool error) {
  QPalette palette = this->palette();
  if (error) {
    palette.setColor(QPalette::Text, kErrorText);
    palette.setColor(QPalette::Base, kErrorBase);
  }
  entry_->setPalette(palette);
}

bool PageIndicator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entry_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    error_->stop();
    SetError(false);
    Revert();
    if (target_.done) target_.done();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavik
