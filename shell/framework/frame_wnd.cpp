/*
 * Builds a top-level window whose vertical layout holds the menu bar, a stack of top bands, and a
 * body row of left panes followed by the view. LoadFrame runs PreCreateWindow, sets icon and menu
 * from the resource id, sizes the window and creates the view through OnCreate; InitialUpdateFrame
 * then places, shows and focuses it. Commands go to the view, then the frame's own tables, then
 * the application; dropped local files and the Alt+Space system menu also end in these calls.
 */
#include "shell/framework/frame_wnd.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "platform/qt_window/qt_view_window.h"
#include "res/icon_resource.h"
#include "res/menu_resource.h"
#include "res/resource_ids.h"
#include "shell/framework/doc_template.h"
#include "shell/framework/document.h"
#include "shell/framework/tool_bar.h"
#include "shell/framework/view.h"
#include "shell/framework/win_app.h"

namespace tavik::afx {
namespace {

constexpr int kDefaultWidth = 800;   // window pixels, the frame's first size
constexpr int kDefaultHeight = 600;  // window pixels
// Of the screen's free area, the most the first size takes: the rest is left
// for the window manager's frame around it.
constexpr double kMostOfTheScreen = 0.9;

// The first size: the default, made smaller where the screen's free area (less
// panels and docks, in window pixels at the screen's scale) is too small for it.
QSize FirstSize(const QWidget& frame) {
  QSize size(kDefaultWidth, kDefaultHeight);
  if (const QScreen* screen = frame.screen()) {
    // boundedTo keeps the smaller of each side: a 1366x728 free area scales to 1229x655 and
    // 800x600 stays; an 800x500 area scales to 720x450, which replaces both sides.
    size = size.boundedTo(screen->availableGeometry().size() * kMostOfTheScreen);
  }
  return size;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The local files among dropped URLs, in their order.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  // URLs that are not local files are skipped, so the list can be empty even when URLs were
  // dropped.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

}  // namespace

CFrameWnd::CFrameWnd()
    : layout_(new QVBoxLayout(this)), bands_(new QVBoxLayout), body_(new QHBoxLayout) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  bands_->setContentsMargins(0, 0, 0, 0);
  bands_->setSpacing(0);
  // bands_ and body_ have no parent until added here; from then on layout_ owns them.
  layout_->addLayout(bands_);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  layout_->addLayout(body_, 1);
  BuildSystemMenu();
  // While any widget of this window has the focus, Alt+Space opens the system menu at the frame's
  // top-left corner in global coordinates.
  auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  altSpace->setContext(Qt::WindowShortcut);
  QObject::connect(altSpace, &QShortcut::activated, this,
                   [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0))); });
}

CFrameWnd::~CFrameWnd() {
  // The view object goes first; its window is deleted with this widget's children.
  view_.reset();
}

bool CFrameWnd::LoadFrame(unsigned resourceId, const CCreateContext& context) {
  if (!PreCreateWindow()) return false;
  if (const QIcon icon = LoadIconResource(resourceId); !icon.isNull()) setWindowIcon(icon);
  if (const auto* menu = m_bMenuFromResource ? LoadMenuResource(resourceId) : nullptr) {
    auto* bar = new QMenuBar;
    for (const PopupResource& popup : *menu) {
      QMenu* sub = bar->addMenu(FromUtf8(popup.text));
      for (const MenuItemResource& item : popup.items) {
        const unsigned id = item.id;
        // Each action captures its own id by value and sends it through the whole routing chain.
        QObject::connect(sub->addAction(FromUtf8(item.text)), &QAction::triggered, this,
                         [this, id] { SendCommand(id); });
      }
    }
    SetMenu(bar);
  }
  // Stored before OnCreate, which reads it to make the view.
  context_ = context;
  resize(FirstSize(*this));
  return OnCreate() != -1;
}

int CFrameWnd::OnCreate() {
  return OnCreateClient() ? 0 : -1;
}

bool CFrameWnd::OnCreateClient() {
  // With no view factory the frame is made without a view, which still counts as success.
  if (!context_.newView) return true;
  std::unique_ptr<CView> view = context_.newView();
  if (!view) return false;
  view->SetDocument(context_.currentDocument);
  // A view that fails Create is destroyed when this returns, and the frame is refused.
  if (!view->Create(this)) return false;
  body_->addWidget(view->GetWindow(), 1);
  // The frame's focus is the page's: keys reach the view when the window is active.
  setFocusProxy(view->GetWindow());
  view_ = std::move(view);
  return true;
}

void CFrameWnd::SetMenu(QMenuBar* menu) {
  // The old bar is taken out of the layout before it is deleted, so the layout keeps no pointer to
  // it.
  if (menuBar_ != nullptr) {
    layout_->setMenuBar(nullptr);
    delete menuBar_;
  }
  menuBar_ = menu;
  if (menuBar_ != nullptr) {
    menuBar_->setParent(this);
    layout_->setMenuBar(menuBar_);
  }
}

void CFrameWnd::BuildSystemMenu() {
  // Deleting the old menu also drops its connections, so a rebuild does not double them.
  delete systemMenu_;
  systemMenu_ = new QMenu(this);
  const struct {
    const char* text;
    unsigned id;
  } items[] = {{"&Restore", SC_RESTORE},
               {"Mi&nimize", SC_MINIMIZE},
               {"Ma&ximize", SC_MAXIMIZE},
               {"&Close", SC_CLOSE}};
  for (const auto& item : items)
    systemMenu_->addAction(QString::fromUtf8(item.text))->setData(item.id);
  // Restore and maximise are offered only where they change something.
  QObject::connect(systemMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : systemMenu_->actions()) {
      const unsigned id = action->data().toUInt();
      if (id == SC_RESTORE) action->setEnabled(isMaximized() || isMinimized());
      if (id == SC_MAXIMIZE) action->setEnabled(!isMaximized());
    }
  });
  QObject::connect(systemMenu_, &QMenu::triggered, this, [this](QAction* action) {
    // The action's data holds its SC_ id; OnSysCommand gets it with a zero second argument.
    if (!action->isSeparator()) OnSysCommand(action->data().toUInt(), 0);
  });
}

QMenu* CFrameWnd::GetSystemMenu(bool revert) {
  if (revert) BuildSystemMenu();
  return systemMenu_;
}

void CFrameWnd::ShowSystemMenu(const QPoint& globalPos) {
  systemMenu_->popup(globalPos);
}

void CFrameWnd::OnSysCommand(unsigned id, long /*lparam*/) {
  DefaultSysCommand(id);
}

void CFrameWnd::DefaultSysCommand(unsigned id) {
  switch (id) {
    case SC_RESTORE:
      showNormal();
      break;
    case SC_MINIMIZE:
      showMinimized();
      break;
    case SC_MAXIMIZE:
      showMaximized();
      break;
    case SC_CLOSE:
      close();
      break;
    default:
      break;
  }
}

void CFrameWnd::AddLeftPane(QWidget* pane) {
  // Inserted just before the view when there is one, so panes keep their order to its left;
  // without a view it appends.
  body_->insertWidget(body_->count() - (view_ ? 1 : 0), pane);
}

void CFrameWnd::AddTopBand(QWidget* band) {
  bands_->addWidget(band);
}

void CFrameWnd::AddControlBar(CToolBar* bar) {
  controlBars_.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CToolBar* bar) {
  std::erase(controlBars_, bar);
}

CDocument* CFrameWnd::GetActiveDocument() const {
  // Before a view exists this is the document from the creation context.
  return view_ ? view_->GetDocument() : context_.currentDocument;
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*document*/, bool makeVisible) {
  // The view's window takes its place in the frame before the view measures it.
  layout_->activate();
  if (view_ && view_->GetWindow() != nullptr) view_->GetWindow()->SyncToGeometry();
  if (view_) view_->OnInitialUpdate();
  if (makeVisible) {
    show();
    raise();
    activateWindow();
  }
  // Keys go to the page, whatever had the focus before.
  if (view_ && view_->GetWindow() != nullptr) view_->GetWindow()->setFocus(Qt::OtherFocusReason);
  OnUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle() {
  std::string caption;
  const CDocument* document = GetActiveDocument();
  // Title "scan2.png" and window-title field "Viewer" give "scan2.png - Viewer"; an untitled
  // document shows just "Viewer", and with no field the caption ends in " - ".
  if (document != nullptr && !document->GetTitle().empty()) caption = document->GetTitle() + " - ";
  std::string appPart;
  if (document != nullptr && document->GetDocTemplate() != nullptr)
    document->GetDocTemplate()->GetDocString(appPart, CSingleDocTemplate::windowTitle);
  caption += appPart;
  setWindowTitle(QString::fromStdString(caption));
}

bool CFrameWnd::OnCmdMsg(unsigned id, CmdRequest request, CCmdUI* ui) {
  // The first target that answers true ends the search.
  if (view_ && view_->OnCmdMsg(id, request, ui)) return true;
  if (CCmdTarget::OnCmdMsg(id, request, ui)) return true;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, request, ui);
}

bool CFrameWnd::SendCommandIfEnabled(unsigned id) {
  bool enabled = true;
  // The callback records the verdict; as DoUpdate probes when no handler set it, an id nobody
  // handles ends disabled and is not sent.
  CCmdUI ui(id, [&enabled](bool on) { enabled = on; });
  ui.DoUpdate(this, true);
  if (enabled) SendCommand(id);
  return enabled;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (CToolBar* bar : controlBars_) bar->OnUpdateCmdUI(this, true);
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying at least one local file are accepted; the move handler repeats the test
  // while the drag moves.
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CFrameWnd::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Each file goes through the template in turn, so the last one stays open.
void CFrameWnd::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  // Names go to OpenFile in the local 8-bit encoding.
  for (const QString& file : files) OpenFile(QFile::encodeName(file).toStdString());
}

void CFrameWnd::OpenFile(const std::string& path) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // With no application nothing happens; otherwise the window is activated before the open.
  activateWindow();
  app->OpenDocumentFile(path.c_str());
}

}  // namespace tavik::afx
