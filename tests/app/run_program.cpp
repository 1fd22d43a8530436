/*
 * Runs a program in a child process with an environment rebuilt around a given home folder, sends
 * its standard output and error to files under home/io, waits for it, then gathers those files and
 * its key=value start report into a RunResult. Value and Boxes only read that report afterwards.
 * Each run first deletes the previous report, so one run's values never carry into the next.
 */
#include "tests/app/run_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tavik::test {
namespace {

// A file that cannot be opened yields an empty string, because nothing is copied from the unopened
// stream.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

// When several lines share the key, the multimap's find returns one of them.
std::string RunResult::Value(const std::string& key) const {
  const auto it = report.find(key);
  return it == report.end() ? std::string() : it->second;
}

std::vector<std::string> RunResult::Boxes() const {
  std::vector<std::string> messages;
  // Equal keys keep their insertion order in a multimap, so the messages come back in the order
  // the report wrote them.
  const auto [first, last] = report.equal_range("message");
  for (auto it = first; it != last; ++it) messages.push_back(it->second);
  return messages;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& home, Display display) {
  const auto io = home / "io";
  std::filesystem::create_directories(io);
  const auto runtime = home / "runtime";
  std::filesystem::create_directories(runtime);
  // Setting owner_all replaces the existing bits, leaving the runtime folder readable only by its
  // owner.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const auto report = io / "report";
  std::filesystem::remove(report);

  // The environment: ours without anything that says where a display or the
  // user's folders are, then the test's own.
  static const char* const kDropped[] = {
      "DISPLAY",       "WAYLAND_DISPLAY",    "QT_QPA_PLATFORM", "HOME",
      "XDG_DATA_HOME", "XDG_CONFIG_HOME",    "XDG_DATA_DIRS",   "XDG_RUNTIME_DIR",
      "RESOURCE_NAME", "TAVIK_START_REPORT", "CUPS_SERVER"};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const char* name : kDropped) {
      // Only a "NAME=" prefix counts, so a variable such as "DISPLAYX=1" is kept.
      drop = drop || entry.rfind(std::string(name) + "=", 0) == 0;
    }
    if (!drop) env.push_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  // Where a package would have installed its desktop entry.
  env.push_back("XDG_DATA_DIRS=" + (home / "system").string());
  env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  env.push_back("TAVIK_START_REPORT=" + report.string());
  // A print server that is not there: a printing start never reaches a real printer.
  env.push_back("CUPS_SERVER=" + (home / "no-cups-server").string());
  if (display == Display::kOffscreen) env.push_back("QT_QPA_PLATFORM=offscreen");
  if (display == Display::kStale) env.push_back("DISPLAY=:64999");

  std::vector<char*> envp;
  // These pointers point into env's strings, so env must not change again before execve.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings = {program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto out_path = io / "stdout";
  const auto err_path = io / "stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 126 marks failed redirection and 127 a failed execve; the parent sees both as
    // ordinary exit statuses.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  RunResult result;
  int wstatus = 0;
  // A failed fork, a failed wait or death by a signal leaves status at -1.
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  std::istringstream lines(Slurp(report));
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // The line is split at the first '=', so "a=b=c" gives key "a" and value "b=c"; lines without
    // '=' are skipped.
    if (eq != std::string::npos) result.report.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return result;
}

}  // namespace tavik::test
