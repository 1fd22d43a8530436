/*
 * Finds the per-user XDG data and config folders and the running program's path. Each folder comes
 * from its variable when that is absolute, else from the home folder ($HOME, then the password
 * entry) joined with the standard relative fallback.
 */
#include "shell/app/xdg_homes.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace tavik {
namespace {

std::optional<std::filesystem::path> HomeFolder() {
  // A relative or empty HOME is ignored, as if unset.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // No usable $HOME: the password database, as the shell would find it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / fallback;
}

}  // namespace

std::optional<XdgHomes> XdgHomes::FromEnvironment() {
  auto data = XdgFolder("XDG_DATA_HOME", ".local/share");
  auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
  // Both folders are needed; when either is unknown there are no homes at all.
  if (!data || !config) return std::nullopt;
  return XdgHomes{std::move(*data), std::move(*config)};
}

std::optional<std::string> RunningExecutablePath() {
  std::error_code ec;
  // /proc/self/exe is the kernel's link to the running executable.
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !path.is_absolute()) return std::nullopt;
  return path.string();
}

}  // namespace tavik
