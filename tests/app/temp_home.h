// A temporary home with its own XDG folders, removed again at the end of a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "shell/desktop/xdg_homes.h"

namespace tavik::test {

class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
  }
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Its system data folder (where a package would install) is "system" in it.
  XdgHomes homes() const { return {root_ / "data", root_ / "config", {root_ / "system"}}; }

  // Every regular file under the home, by relative path, with its bytes.
  std::map<std::string, std::string> Files() const;

 private:
  std::filesystem::path root_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tavik::test
