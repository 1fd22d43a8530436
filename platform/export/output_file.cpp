/*
 * Writes an export into a temporary file made by mkostemp beside the target and named after it,
 * renaming it over the target on Commit; otherwise the destructor unlinks it. Each failure is kept
 * as one line naming the target.
 */
#include "platform/export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/image/file_access.h"

namespace tavik {
namespace {

// The permissions a newly created file gets: read and write for all, less the
// umask (mkstemp makes its file for the owner alone).
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set and put back at once. Example: a umask
  // of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  std::string pattern = target_ + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp replaces the trailing XXXXXX in place, so it needs a writable, null-terminated copy
  // of the name.
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = DisplayPath(target_) + ": cannot write: " + std::strerror(errno);
    return;
  }
  temp_ = name.data();
  ::fchmod(fd_, NewFileMode());
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool OutputFile::Commit() {
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed) {
    error_ = DisplayPath(target_) + ": cannot write: " + std::strerror(errno);
    return false;
  }
  // The temporary file sits in the target's directory, so the rename replaces the target without
  // crossing file systems.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    error_ = DisplayPath(target_) + ": cannot write: " + std::strerror(errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace tavik
