#include "shell/app/start_report.h"

#include <tiffio.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "shell/framework/frame_wnd.h"
#include "shell/framework/message_box.h"
#include "shell/framework/win_app.h"

namespace tavik {
namespace {

// libtiff's process-wide handlers, read by putting them back at once.
struct LibtiffHandlers {
  TIFFErrorHandler error = nullptr;
  TIFFErrorHandler warning = nullptr;

  static LibtiffHandlers Current() {
    LibtiffHandlers handlers{TIFFSetErrorHandler(nullptr), TIFFSetWarningHandler(nullptr)};
    TIFFSetErrorHandler(handlers.error);
    TIFFSetWarningHandler(handlers.warning);
    return handlers;
  }
  bool Quiet() const { return error == nullptr && warning == nullptr; }
  bool operator==(const LibtiffHandlers&) const = default;
};

// The handlers as the process started, before main() can have opened a file
// ahead (which starts the image layer before the Qt application exists).
const LibtiffHandlers handlersAtStart = LibtiffHandlers::Current();

// Counts top-level windows as they are shown.
class ShowWatcher : public QObject {
 public:
  explicit ShowWatcher(int* count) : count_(count) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
        ++*count_;
      }
    }
    return false;
  }

 private:
  int* count_;
};

// One line per value: newlines inside a message are written as "\n".
std::string OneLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// What the report installs for the run, and takes away again.
struct StartReport::Watch {
  LibtiffHandlers before = handlersAtStart;
  int windowsShown = 0;
  ShowWatcher showWatcher{&windowsShown};
  QMetaObject::Connection idle;
  bool sawMainWindow = false;
  afx::MessageBoxFunction previousBox;
};

StartReport::StartReport(std::string path)
    : path_(std::move(path)), watch_(std::make_unique<Watch>()) {
  Watch* watch = watch_.get();
  if (auto* app = QCoreApplication::instance()) app->installEventFilter(&watch->showWatcher);
  watch->previousBox =
      afx::SetMessageBoxFunction([this](QWidget* owner, const QString&, const QString& text) {
        entries_.emplace_back("message", OneLine(text.toStdString()));
        // Whose box it is: the main window's (centred on it) or a box of its own.
        afx::CWinApp* app = afx::AfxGetApp();
        const bool main = owner != nullptr && app != nullptr && owner == app->m_pMainWnd;
        entries_.emplace_back("message_owner", main ? "main_window" : "none");
      });
  // The first time the event loop waits with a main window there, the start is
  // over: what the user sees is recorded and the window closed, ending the run.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    watch->idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      afx::CWinApp* app = afx::AfxGetApp();
      afx::CFrameWnd* frame = app != nullptr ? app->m_pMainWnd : nullptr;
      if (frame == nullptr || watch_->sawMainWindow) return;
      watch_->sawMainWindow = true;
      entries_.emplace_back("main_window", frame->isVisible() ? "1" : "0");
      entries_.emplace_back("accepts_drops", frame->acceptDrops() ? "1" : "0");
      entries_.emplace_back("libtiff_quiet", LibtiffHandlers::Current().Quiet() ? "1" : "0");
      entries_.emplace_back("desktop_file_name", QGuiApplication::desktopFileName().toStdString());
      QTimer::singleShot(0, frame, [frame] { frame->close(); });
    });
  }
}

StartReport::~StartReport() {
  QObject::disconnect(watch_->idle);
  afx::SetMessageBoxFunction(std::move(watch_->previousBox));
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(&watch_->showWatcher);
}

std::unique_ptr<StartReport> StartReport::FromEnvironment() {
  const char* path = std::getenv("TAVIK_START_REPORT");
  if (path == nullptr || path[0] == '\0') return nullptr;
  return std::unique_ptr<StartReport>(new StartReport(path));
}

void StartReport::Write() const {
  std::ofstream out(path_, std::ios::trunc);
  for (const auto& [key, value] : entries_) out << key << "=" << value << "\n";
  out << "windows_shown=" << watch_->windowsShown << "\n"
      << "libtiff_restored=" << (LibtiffHandlers::Current() == watch_->before ? 1 : 0) << "\n";
}

}  // namespace tavik
