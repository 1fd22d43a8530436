// The user's XDG base folders, as the desktop registration uses them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct XdgHomes {
  std::filesystem::path data_home;    // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path config_home;  // $XDG_CONFIG_HOME, else ~/.config
  // $XDG_DATA_DIRS, else /usr/local/share and /usr/share: where installed
  // desktop entries are.
  std::vector<std::filesystem::path> data_dirs;

  // From the environment. A relative XDG value is ignored, as the base-directory
  // rules require. Nothing when neither the variable nor a home folder is known.
  static std::optional<XdgHomes> FromEnvironment();
};

// The absolute path of the running program (from /proc/self/exe).
std::optional<std::string> RunningExecutablePath();

}  // namespace tavik
