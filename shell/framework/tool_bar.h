// A toolbar of command buttons built from a toolbar resource: one button per
// command id in the resource's order, separators where it has 0. Buttons send
// their command to the frame; the frame's idle update sets their enabled state.
// No tooltips and no status prompts are shown.
#pragma once

#include <QPointer>
#include <QToolBar>
#include <vector>

namespace tavik::afx {

class CCmdTarget;
class CFrameWnd;

class CToolBar {
 public:
  CToolBar() = default;
  ~CToolBar();
  CToolBar(const CToolBar&) = delete;
  CToolBar& operator=(const CToolBar&) = delete;

  // Makes the bar's widget, a child of `parent`, with child window id `id`.
  bool CreateEx(CFrameWnd* parent, unsigned id);
  // Adds the buttons of toolbar resource `resourceId`; false when the resource or
  // its image strip is missing.
  bool LoadToolBar(unsigned resourceId);

  // Runs each button's update through `target`.
  void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler);

  QToolBar* widget() const { return bar_; }
  // Command ids in order; 0 for a separator.
  const std::vector<unsigned>& items() const { return items_; }
  QAction* actionFor(unsigned id) const;

 private:
  QPointer<QToolBar> bar_;  // owned by its parent widget while it has one
  CFrameWnd* frame_ = nullptr;
  std::vector<unsigned> items_;
  std::vector<QAction*> buttons_;  // owned by bar_
};

}  // namespace tavik::afx
