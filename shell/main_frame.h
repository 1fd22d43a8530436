// The main window: no menu bar, no status bar, one toolbar of six page and zoom
// buttons in a fixed band with a gripper, the page indicator beside them, and
// the system menu with its About item and the items of the view's other keys.
//
// The frame's own commands: go to a page by its number (the indicator's entry),
// open a file through the file dialog, open the next or previous image file of
// the open file's folder, print through the print dialog, export pages, save a
// copy, copy the page shown, and full screen.
#pragma once

#include "shell/export_dialog.h"
#include "shell/framework/frame_wnd.h"
#include "shell/framework/re_bar.h"
#include "shell/framework/tool_bar.h"
#include "shell/open_file_dialog.h"

namespace tavik {

class CTavikViewView;
class FullScreen;
class PageIndicator;
class ThumbnailPane;
enum class FolderStep;

class CMainFrame : public afx::CFrameWnd {
 public:
  // `chooseFile`: how the Open command asks for a file (Qt's file dialog);
  // `chooseExport`, `chooseCopyName`: how Export and Save a Copy ask where to
  // write (Qt's save dialog).
  explicit CMainFrame(FileChooser chooseFile = ChooseImageFile,
                      ExportChooser chooseExport = ChooseExport,
                      CopyNameChooser chooseCopyName = ChooseCopyName);
  // Writes the settings set and not yet written.
  ~CMainFrame() override;

  // About is reached through the system menu: the frame gets no menu bar.
  bool PreCreateWindow() override {
    m_bMenuFromResource = false;
    return afx::CFrameWnd::PreCreateWindow();
  }
  int OnCreate() override;
  void OnSysCommand(unsigned id, long lparam) override;

  afx::CToolBar& toolBar() { return m_wndToolBar; }
  afx::CReBar& reBar() { return m_wndReBar; }
  // Null before OnCreate made it.
  PageIndicator* pageIndicator() const { return m_pIndicator; }
  // Null before OnCreate made it, or without a view.
  ThumbnailPane* thumbnailPane() const { return m_pThumbnails; }

 private:
  CTavikViewView* View() const;
  // Adds the items of the frame's and the view's other commands, then About.
  void AddSystemMenuItems();
  // Shows or hides the thumbnails pane, and remembers which for the next start.
  void OnViewThumbnails();
  void OnFileOpen();
  // The print dialog for the open file, its pages turned as they are shown.
  void OnFilePrint();
  void OnFileNeighbour(FolderStep step);
  // Export (Ctrl+E), Save a Copy (Ctrl+S) and Copy (Ctrl+C) of the open file,
  // read anew; the page shown and its turns as the view has them.
  void OnFileExport();
  void OnFileSaveCopy();
  void OnEditCopy();
  // The focus back on the page.
  void FocusPage();

  FileChooser m_chooseFile;
  ExportChooser m_chooseExport;
  CopyNameChooser m_chooseCopyName;
  PageIndicator* m_pIndicator = nullptr;   // owned by the band's widget
  FullScreen* m_pFullScreen = nullptr;     // owned by this widget; null without a view
  ThumbnailPane* m_pThumbnails = nullptr;  // owned by this widget; null without a view
  // Declared in this order so the rebar goes first, then the toolbar, then the base.
  afx::CToolBar m_wndToolBar;
  afx::CReBar m_wndReBar;
};

}  // namespace tavik
