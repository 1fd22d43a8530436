// The settings these tests read and write go to a folder of their own, never
// the user's: Qt reads XDG_CONFIG_HOME once, at the process's first settings,
// so it is set before main.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kConfigHomeSet = [] {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavik-shell-config-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

}  // namespace
