/*
 * Runs a program through the shell with each word quoted and its standard output and error sent to
 * two temp files. It then returns the exit status and the contents of both files.
 */
#include "tests/tools/run_render.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/tiff_writer.h"

namespace tavik::testing {

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  // Inside single quotes only a quote is special, so each quote closes the quoted text, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  const std::string out = TempPath("run.out");
  const std::string err = TempPath("run.err");
  std::string command = Quote(program);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(out) + " 2>" + Quote(err);
  const int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

}  // namespace tavik::testing
