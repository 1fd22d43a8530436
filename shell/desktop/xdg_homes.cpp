/*
 * Works out the user's XDG data and config homes and the system data folders from the environment,
 * and reads the running program's path. Each home takes its variable when that is an absolute
 * path, else a folder under the home directory, which comes from $HOME or, failing that, the
 * password database. The data folders come from a colon-separated list, falling back to the two
 * standard folders.
 */
#include "shell/desktop/xdg_homes.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavik {
namespace {

std::optional<std::filesystem::path> HomeFolder() {
  // An unset, empty or relative $HOME is passed over, so only an absolute path is returned here.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // No usable $HOME: the password database, as the shell would find it.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero result with `found` null means the user has no entry, so both are checked; if the
  // entry's strings do not fit the buffer, the call fails and nothing is returned.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* fallback) {
  // The same absolute-only rule: XDG_DATA_HOME=share is ignored and ~/.local/share used instead.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / fallback;
}

// The absolute folders of a ":"-separated list, in order; relative ones are ignored.
std::vector<std::filesystem::path> FolderList(std::string_view list) {
  std::vector<std::filesystem::path> folders;
  std::size_t pos = 0;
  // `<=` lets the item after the last colon be read; "/a::b:" yields only /a, because the empty
  // items and the relative "b" are dropped.
  while (pos <= list.size()) {
    auto end = list.find(':', pos);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = list.substr(pos, end - pos);
    if (!item.empty() && item.front() == '/') folders.emplace_back(item);
    pos = end + 1;
  }
  return folders;
}

}  // namespace

std::optional<XdgHomes> XdgHomes::FromEnvironment() {
  auto data = XdgFolder("XDG_DATA_HOME", ".local/share");
  auto config = XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!data || !config) return std::nullopt;
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::vector<std::filesystem::path> dataDirs = FolderList(dirs != nullptr ? dirs : "");
  // An unset variable, or one holding only relative or empty items, gives the standard pair.
  if (dataDirs.empty()) dataDirs = {"/usr/local/share", "/usr/share"};
  return XdgHomes{std::move(*data), std::move(*config), std::move(dataDirs)};
}

std::optional<std::string> RunningExecutablePath() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A read error or a relative link target gives nothing.
  if (ec || !path.is_absolute()) return std::nullopt;
  return path.string();
}

}  // namespace tavik
