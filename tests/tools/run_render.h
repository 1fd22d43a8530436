// Runs the tavikview-render binary as a user would, for the tests of the
// tool: its exit status and what it printed.
#pragma once

#include <string>
#include <vector>

namespace tavik::testing {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A word as the shell reads it back unchanged.
std::string Quote(const std::string& arg);
// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Runs `program` with `args` through the shell.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace tavik::testing
