// A report of one start, for the start-up tests that run the real program.
//
// When TAVIK_START_REPORT names a file, the program records what the user would
// have seen (top-level windows shown, message texts) and what ran (the image
// layer's start-ups and shut-downs, the object server), writes it there as
// "key=value" lines at exit, shows message boxes as recorded lines instead of
// waiting for a click, and closes its main window as soon as the event loop
// is idle. Without the variable none of this exists.
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik {

class StartReport {
 public:
  // The running report, or null.
  static StartReport* Active();
  // Starts the report when TAVIK_START_REPORT is set; call once the Qt
  // application object exists.
  static void BeginFromEnvironment();
  // Writes the report and ends it; call last at exit.
  static void Finish();

  void Record(std::string key, std::string value);
  void RecordMessage(std::string_view text);
  explicit StartReport(std::string path);
  ~StartReport();
  StartReport(const StartReport&) = delete;
  StartReport& operator=(const StartReport&) = delete;

 private:
  void Write() const;

  std::string path_;
  std::vector<std::pair<std::string, std::string>> entries_;
  int windows_shown_ = 0;
  std::unique_ptr<QObject> show_watcher_;
};

}  // namespace tavik
