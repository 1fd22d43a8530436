// How many file descriptors this process has open: tests check with it that
// what an image opened is closed again.
#pragma once

#include <dirent.h>

#include <cstddef>

namespace tavik::testing {

inline std::size_t OpenDescriptors() {
  std::size_t count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
  }
  return count;
}

}  // namespace tavik::testing
