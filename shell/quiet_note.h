// A quiet note over the bottom of the page: told without a message box, for
// things the user should know but need not answer (the open file is gone).
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

class QWidget;

namespace tavik {

class QuietNote {
 public:
  // Shows `text` at the bottom left of `over`, until Hide.
  void Show(QWidget* over, const QString& text);
  void Hide();
  bool Shown() const { return label_ && label_->isVisible(); }
  QString Text() const { return label_ ? label_->text() : QString(); }

 private:
  QPointer<QLabel> label_;  // owned by the widget it is shown over
};

}  // namespace tavik
