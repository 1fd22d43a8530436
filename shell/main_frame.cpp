#include "shell/main_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <filesystem>
#include <string>

#include "platform/codecs/codec_list.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "platform/qt_window/qt_view_window.h"
#include "res/resource_ids.h"
#include "shell/folder_order.h"
#include "shell/framework/message_box.h"
#include "shell/framework/win_app.h"
#include "shell/full_screen.h"
#include "shell/page_indicator.h"
#include "shell/page_out.h"
#include "shell/print/print_loader.h"
#include "shell/tavik_view_view.h"
#include "shell/thumbnail_pane.h"
#include "shell/user_settings.h"
#include "shell/view_keys.h"

namespace tavik {
namespace {

// The system menu's items beyond the window commands and About, in order. Each
// mnemonic is the menu's only one: a letter two items share only moves between
// them.
struct MenuItem {
  const char* text;
  unsigned id;
};
const MenuItem kMenuItems[] = {
    {"&Open...", ID_FILE_OPEN},
    {"Export to P&DF, TIFF or PNG...", ID_FILE_EXPORT},
    {"Save a Cop&y...", ID_FILE_SAVE_COPY},
    {"Copy to Clip&board", ID_EDIT_COPY},
    {"Nex&t File", ID_FILE_NEXT},
    {"Pre&vious File", ID_FILE_PREV},
    {"Pr&int...", ID_FILE_PRINT},
    {"&Go to Page...", ID_GO_TO_PAGE},
    {"Actual &Size", CommandIdOf(ViewCommand::ActualSize)},
    {"Fit &Width", CommandIdOf(ViewCommand::FitWidth)},
    {"Rotate C&lockwise", CommandIdOf(ViewCommand::TurnClockwise)},
    {"Rotate Counter-cloc&kwise", CommandIdOf(ViewCommand::TurnCounterClockwise)},
    {"Rotate This and Following &Pages", CommandIdOf(ViewCommand::TurnClockwiseFromHere)},
    {"Neg&ative", CommandIdOf(ViewCommand::Negative)},
    {"R&eload", CommandIdOf(ViewCommand::Reload)},
    {"T&humbnails", ID_VIEW_THUMBNAILS},
    {"F&ull Screen", ID_VIEW_FULL_SCREEN},
};

bool IsMenuCommand(unsigned id) {
  for (const MenuItem& item : kMenuItems) {
    if (item.id == id) return true;
  }
  return false;
}

// The key that runs command `id` on the page: a system command's, an
// application command's, or the key of the view command the id runs.
QKeySequence KeyOfCommand(unsigned id) {
  QKeySequence key = KeyFor({KeyAction::Kind::SysCommand, id});
  if (key.isEmpty()) key = KeyFor({KeyAction::Kind::Command, id});
  for (const CommandIdRow& row : ViewCommandIds()) {
    if (key.isEmpty() && row.id == id) key = KeyFor({KeyAction::Kind::View, 0, 0, 0, row.command});
  }
  return key;
}

// Lists beside each item of the system menu the key that runs it on the page.
// The keys themselves are the view's; in the menu they only act while it is open.
void ShowKeys(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    const QKeySequence key = KeyOfCommand(action->data().toUInt());
    if (key.isEmpty()) continue;
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
  }
}

// Whether some codec opens `file`: the files the next and previous file commands stop at.
bool Readable(const std::filesystem::path& file) {
  Status status = Status::Ok;
  std::string message;
  static const CodecList codecs = ImageCodecs(&OpenQtImageCodec);
  return OpenWithCodecs(file.string(), codecs, &status, &message) != nullptr;
}

// The codecs Export, Save a Copy and Copy read the open file with, anew.
const CodecOpener& PageOutOpener() {
  static const CodecOpener opener = CodecListOpener(ImageCodecs(&OpenQtImageCodec));
  return opener;
}

}  // namespace

CMainFrame::CMainFrame(FileChooser chooseFile, ExportChooser chooseExport,
                       CopyNameChooser chooseCopyName)
    : m_chooseFile(std::move(chooseFile)),
      m_chooseExport(std::move(chooseExport)),
      m_chooseCopyName(std::move(chooseCopyName)) {
  MapCommand(ID_GO_TO_PAGE, [this] {
    if (m_pIndicator != nullptr) m_pIndicator->FocusEntry();
  });
  MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  MapCommand(ID_FILE_EXPORT, [this] { OnFileExport(); });
  MapCommand(ID_FILE_SAVE_COPY, [this] { OnFileSaveCopy(); });
  MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
  MapCommand(ID_FILE_NEXT, [this] { OnFileNeighbour(FolderStep::Next); });
  MapCommand(ID_FILE_PREV, [this] { OnFileNeighbour(FolderStep::Previous); });
  MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
  // Printing needs a file with pages.
  MapUpdateCommandUI(ID_FILE_PRINT, [this](afx::CCmdUI* ui) {
    const CTavikViewView* view = View();
    ui->Enable(view != nullptr && view->PageLoaded() && view->State().pageCount > 0);
  });
  MapCommand(ID_VIEW_FULL_SCREEN, [this] {
    if (m_pFullScreen != nullptr) m_pFullScreen->Toggle();
  });
  MapCommand(ID_VIEW_THUMBNAILS, [this] { OnViewThumbnails(); });
  MapCommand(ID_LEAVE_FULL_SCREEN, [this] {
    if (m_pFullScreen != nullptr) m_pFullScreen->Leave();
  });
  // Escape on the page means nothing outside full screen.
  MapUpdateCommandUI(ID_LEAVE_FULL_SCREEN, [this](afx::CCmdUI* ui) {
    ui->Enable(m_pFullScreen != nullptr && m_pFullScreen->active());
  });
}

int CMainFrame::OnCreate() {
  if (afx::CFrameWnd::OnCreate() == -1) return -1;
  AddSystemMenuItems();
  if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndReBar.Create(this, AFX_IDW_REBAR)) return -1;
  if (!m_wndReBar.AddBar(&m_wndToolBar)) return -1;

  // The indicator, right of the buttons, shows what the view tells after each
  // change; its entry goes to a page through the view.
  m_pIndicator = new PageIndicator(m_wndReBar.widget(), {[this](std::uint32_t index) {
                                                           if (CTavikViewView* view = View())
                                                             view->GoToPage(index);
                                                         },
                                                         [this] { FocusPage(); }});
  m_pIndicator->setMaximumHeight(m_wndToolBar.widget()->sizeHint().height());
  if (!m_wndReBar.AddWidget(m_pIndicator)) return -1;
  if (CTavikViewView* view = View()) {
    // The pane left of the page, hidden on a first start; it goes to a page
    // through the view, as the indicator does.
    m_pThumbnails = new ThumbnailPane(
        this, CodecListOpener(ImageCodecs(&OpenQtImageCodec)),
        {[view](std::uint32_t index) { view->GoToPage(index); },
         [view](std::uint32_t index) { return view->TurnsOf(index); },
         [view](QKeyEvent* event) { QApplication::sendEvent(view->GetWindow(), event); },
         [view](const ImageProblem& problem) { view->ShowProblem(problem); }});
    m_pThumbnails->setVisible(ThumbnailsShownSetting());
    AddLeftPane(m_pThumbnails);
    view->SetFileReadListener([pane = m_pThumbnails] { pane->FileRead(); });
    // A hidden pane is left alone (no row for each page of a long file on the
    // way to the first paint): it follows the state again once shown.
    view->SetStateListener(
        [indicator = m_pIndicator, pane = m_pThumbnails](const ViewState& state) {
          indicator->Show(state);
          if (!pane->isHidden()) pane->Show(state);
        });
    m_pFullScreen = new FullScreen(*this, *m_wndReBar.widget(), *view->GetWindow()->clientArea());
  }
  return 0;
}

CMainFrame::~CMainFrame() {
  FinishSavingSettings();
}

void CMainFrame::AddSystemMenuItems() {
  QMenu* systemMenu = GetSystemMenu(false);
  if (systemMenu == nullptr) return;
  systemMenu->addSeparator();
  for (const MenuItem& item : kMenuItems) {
    QAction* action = systemMenu->addAction(QString::fromUtf8(item.text));
    action->setData(item.id);
    if (item.id == ID_VIEW_FULL_SCREEN || item.id == ID_VIEW_THUMBNAILS ||
        item.id == CommandIdOf(ViewCommand::Negative))
      action->setCheckable(true);
  }
  systemMenu->addSeparator();
  systemMenu->addAction(QStringLiteral("About Tavik View"))->setData(ID_APP_ABOUT);
  ShowKeys(*systemMenu);
  // Each item shows the state its command's update gives it.
  QObject::connect(systemMenu, &QMenu::aboutToShow, this, [this, systemMenu] {
    for (QAction* action : systemMenu->actions()) {
      const unsigned id = action->data().toUInt();
      if (!IsMenuCommand(id)) continue;
      afx::CCmdUI ui(id, [action](bool on) { action->setEnabled(on); });
      ui.DoUpdate(this, true);
      if (id == ID_VIEW_FULL_SCREEN)
        action->setChecked(m_pFullScreen != nullptr && m_pFullScreen->active());
      if (id == ID_VIEW_THUMBNAILS)
        action->setChecked(m_pThumbnails != nullptr && !m_pThumbnails->isHidden());
      if (id == CommandIdOf(ViewCommand::Negative))
        action->setChecked(View() != nullptr && View()->State().negative);
    }
  });
}

void CMainFrame::OnSysCommand(unsigned id, long lparam) {
  // About is the application's command: its handler shows the box modally.
  if (id == ID_APP_ABOUT) {
    if (afx::CWinApp* app = afx::AfxGetApp()) {
      app->OnCmdMsg(ID_APP_ABOUT, afx::CmdRequest::Execute, nullptr);
    }
  }
  // The other added items run their commands as their keys do.
  if (IsMenuCommand(id)) {
    SendCommandIfEnabled(id);
    return;
  }
  afx::CFrameWnd::OnSysCommand(id, lparam);
}

CTavikViewView* CMainFrame::View() const {
  return dynamic_cast<CTavikViewView*>(GetActiveView());
}

void CMainFrame::FocusPage() {
  if (CTavikViewView* view = View(); view != nullptr && view->GetWindow() != nullptr)
    view->GetWindow()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnViewThumbnails() {
  if (m_pThumbnails == nullptr) return;
  const bool show = m_pThumbnails->isHidden();
  m_pThumbnails->setVisible(show);
  SetThumbnailsShownSetting(show);
  if (CTavikViewView* view = View(); show && view != nullptr) m_pThumbnails->Show(view->State());
  // The focus stays on the page; a click moves it into the pane.
  if (!show) FocusPage();
}

void CMainFrame::OnFileOpen() {
  const CTavikViewView* view = View();
  const std::string current = view != nullptr ? view->State().path : std::string();
  const std::string folder =
      current.empty() ? std::string() : std::filesystem::path(current).parent_path().string();
  const std::string chosen = m_chooseFile(this, folder);
  if (!chosen.empty()) OpenFile(chosen);
}

void CMainFrame::OnFilePrint() {
  CTavikViewView* view = View();
  if (view == nullptr || !view->PageLoaded()) return;
  std::string told;
  if (const PrintFunctions* print = LoadPrintModule(&told)) {
    const ViewState state = view->State();
    told = print->withDialog(this, {state.path, state.pageCount, state.page,
                                    [view](std::uint32_t index) { return view->TurnsOf(index); },
                                    CodecListOpener(ImageCodecs(&OpenQtImageCodec))});
  }
  if (!told.empty()) afx::AfxMessageBox(QString::fromStdString(told));
}

void CMainFrame::OnFileExport() {
  const CTavikViewView* view = View();
  if (view == nullptr || !view->PageLoaded()) return;
  const ViewState state = view->State();
  const auto choice = m_chooseExport(this, {state.path, state.page, state.pageCount});
  if (!choice) return;
  ExportRequest request;
  request.source = state.path;
  request.target = choice->target;
  request.format = choice->format;
  request.pages = choice->pages;
  request.turns = [view](std::uint32_t page) { return view->TurnsOf(page); };
  request.opener = PageOutOpener();
  ExportWithMessages(request);
}

void CMainFrame::OnFileSaveCopy() {
  const CTavikViewView* view = View();
  if (view == nullptr || !view->PageLoaded()) return;
  const std::string path = view->State().path;
  const std::string target = m_chooseCopyName(this, path);
  if (!target.empty()) SaveCopyWithMessages(path, target, PageOutOpener());
}

void CMainFrame::OnEditCopy() {
  const CTavikViewView* view = View();
  if (view == nullptr || !view->PageLoaded()) return;
  const ViewState state = view->State();
  CopyPageWithMessages(state.path, state.page, view->TurnsOf(state.page), PageOutOpener());
}

void CMainFrame::OnFileNeighbour(FolderStep step) {
  const CTavikViewView* view = View();
  const std::string current = view != nullptr ? view->State().path : std::string();
  if (current.empty()) return;
  if (const auto neighbour = NeighbourFile(current, step, Readable)) OpenFile(neighbour->string());
}

}  // namespace tavik
