// A fixed band at the top of the frame that holds one control bar behind a
// gripper. The band does not move; a right click on it opens the frame's system
// menu.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavik::afx {

class CFrameWnd;
class CToolBar;

class CReBar {
 public:
  CReBar() = default;
  ~CReBar();
  CReBar(const CReBar&) = delete;
  CReBar& operator=(const CReBar&) = delete;

  // Makes the band, a child of `parent` placed at its top, with child window id `id`.
  bool Create(CFrameWnd* parent, unsigned id);
  // Puts `bar` into the band behind the gripper.
  bool AddBar(CToolBar* bar);
  // Puts another control into the band, after what it holds so far.
  bool AddWidget(QWidget* widget);

  QWidget* widget() const { return band_; }

 private:
  QPointer<QWidget> band_;  // owned by its parent widget while it has one
};

}  // namespace tavik::afx
