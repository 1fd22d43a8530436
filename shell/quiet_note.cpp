/*
 * Shows one label at the bottom left of a widget, kept between calls and made anew when shown over
 * a different widget. Mouse events pass through it to the page beneath.
 */
#include "shell/quiet_note.h"

#include <QWidget>
#include <algorithm>

namespace tavik {

void QuietNote::Show(QWidget* over, const QString& text) {
  if (over == nullptr) return;
  if (!label_ || label_->parentWidget() != over) {
    delete label_;
    label_ = new QLabel(over);
    label_->setObjectName(QStringLiteral("quietNote"));
    label_->setAutoFillBackground(true);
    label_->setMargin(6);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  label_->setText(text);
  label_->adjustSize();
  label_->move(8, std::max(over->height() - label_->height() - 8, 0));
  label_->show();
  label_->raise();
}

void QuietNote::Hide() {
  if (label_) label_->hide();
}

}  // namespace tavik
