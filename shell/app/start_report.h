// A report of one start, for the start-up tests that run the real program.
//
// When TAVIK_START_REPORT names a file, main() puts this observer around the
// application's run. It watches from outside the application object: the
// top-level windows shown; message boxes, caught as lines (with whose box each
// is) instead of waiting for a click; the main window when the event loop first goes idle, which it
// then closes to end the run; and libtiff's process-wide handlers, quiet at
// that moment and back as they were when the process started once the run is
// over. Without the variable
// none of this exists.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavik {

class StartReport {
 public:
  // The report TAVIK_START_REPORT asks for, or null. Call once the Qt
  // application object exists, before the application runs.
  static std::unique_ptr<StartReport> FromEnvironment();
  ~StartReport();
  StartReport(const StartReport&) = delete;
  StartReport& operator=(const StartReport&) = delete;

  // Writes the report as "key=value" lines; call when the run is over.
  void Write() const;

 private:
  struct Watch;
  explicit StartReport(std::string path);

  std::string path_;
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unique_ptr<Watch> watch_;
};

}  // namespace tavik
