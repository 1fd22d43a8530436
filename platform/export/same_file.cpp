#include "platform/export/same_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tavik {

bool IsSameFile(const std::string& source, const std::string& target) {
  struct stat a {};
  struct stat b {};
  const bool sourceThere = ::stat(source.c_str(), &a) == 0;
  if (sourceThere) {
    if (::stat(target.c_str(), &b) == 0) return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // No such target: not the file that is there.
    if (errno == ENOENT) return false;
  }
  // A target that does not exist yet can still be the source spelled another
  // way when the source has gone meanwhile; a target that cannot be looked at
  // is compared by name.
  std::error_code error;
  const auto one = std::filesystem::weakly_canonical(source, error);
  if (error) return false;
  const auto two = std::filesystem::weakly_canonical(target, error);
  return !error && one == two;
}

}  // namespace tavik
