// Full screen for the main window: the frame covers the screen and its toolbar
// band hides; the band shows again while the pointer is at the screen's top
// edge or over the band, or while something in the band has the focus (the
// page entry after Ctrl+G). Leaving gives the window back its earlier state,
// maximised or normal.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tavik {

class FullScreen final : public QObject {
 public:
  // `frame`: the top-level window; `band`: its toolbar band; `page`: the widget
  // under the pointer over the page, watched for the top edge.
  FullScreen(QWidget& frame, QWidget& band, QWidget& page);
  ~FullScreen() override;
  FullScreen(const FullScreen&) = delete;
  FullScreen& operator=(const FullScreen&) = delete;

  void Toggle();
  void Leave();
  bool active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Enter();
  // The band shows while it is wanted: pointer at the top edge or over it, or
  // the focus inside it.
  void ShowBand(bool show);
  bool FocusInBand() const;

  QWidget& frame_;
  QPointer<QWidget> band_;  // owned by the frame
  QPointer<QWidget> page_;  // owned by the frame
  bool active_ = false;
  bool wasMaximized_ = false;
  QMetaObject::Connection focusWatch_;
};

}  // namespace tavik
