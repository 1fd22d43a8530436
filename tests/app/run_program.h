// Runs the real tavikview as a child process in a temporary home, with or
// without a display, and reads back what it printed and its start report.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavik::test {

enum class Display {
  kOffscreen,  // QT_QPA_PLATFORM=offscreen
  kNone,       // no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM
  kStale,      // DISPLAY names an X server that is not there
};

struct RunResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
  std::multimap<std::string, std::string> report;  // the start report's key=value lines

  // The report's one value for `key` ("" when missing).
  std::string Value(const std::string& key) const;
  // The message boxes the report caught, in order.
  std::vector<std::string> Boxes() const;
};

// Runs `program` with `args` in `home` (HOME, XDG_DATA_HOME=home/data,
// XDG_CONFIG_HOME=home/config, a private XDG_RUNTIME_DIR, CUPS_SERVER naming no
// server) and a start report.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& home, Display display);

}  // namespace tavik::test
