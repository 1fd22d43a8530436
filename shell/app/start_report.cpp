#include "shell/app/start_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <fstream>

#include "platform/tiff/image_library.h"
#include "shell/framework/message_box.h"

namespace tavik {
namespace {

std::unique_ptr<StartReport>& Current() {
  static std::unique_ptr<StartReport> report;
  return report;
}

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

StartReport::StartReport(std::string path) : path_(std::move(path)) {}
StartReport::~StartReport() = default;

StartReport* StartReport::Active() {
  return Current().get();
}

void StartReport::BeginFromEnvironment() {
  const char* path = std::getenv("TAVIK_START_REPORT");
  if (path == nullptr || path[0] == '\0' || Current()) return;
  Current() = std::make_unique<StartReport>(path);
  StartReport* report = Current().get();
  if (auto* app = QCoreApplication::instance()) {
    report->show_watcher_ = std::make_unique<ShowWatcher>(&report->windows_shown_);
    app->installEventFilter(report->show_watcher_.get());
  }
  afx::SetMessageBoxFunction([report](QWidget*, const QString&, const QString& text) {
    report->RecordMessage(text.toStdString());
  });
}

void StartReport::Finish() {
  if (!Current()) return;
  Current()->Write();
  if (auto* app = QCoreApplication::instance(); app && Current()->show_watcher_) {
    app->removeEventFilter(Current()->show_watcher_.get());
  }
  afx::SetMessageBoxFunction({});
  Current().reset();
}

void StartReport::Record(std::string key, std::string value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

void StartReport::RecordMessage(std::string_view text) {
  Record("message", OneLine(text));
}

void StartReport::Write() const {
  std::ofstream out(path_, std::ios::trunc);
  for (const auto& [key, value] : entries_) out << key << "=" << value << "\n";
  const ImageLibraryCounters counters = GetImageLibraryCounters();
  out << "windows_shown=" << windows_shown_ << "\n"
      << "image_startups=" << counters.startups << "\n"
      << "image_shutdowns=" << counters.shutdowns << "\n"
      << "image_running=" << (counters.running ? 1 : 0) << "\n";
}

}  // namespace tavik
