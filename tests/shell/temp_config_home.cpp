// The settings these tests read and write go to a folder of their own, never
// the user's: Qt reads XDG_CONFIG_HOME once, at the process's first settings,
// so it is set before main. The folder goes when the process ends: it is made
// before main, so it is removed after the application and its settings are gone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TempConfigHome {
 public:
  TempConfigHome()
      : folder_(std::filesystem::temp_directory_path() /
                ("tavik-shell-config-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~TempConfigHome() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

 private:
  const std::filesystem::path folder_;
};

const TempConfigHome kConfigHome;

}  // namespace
