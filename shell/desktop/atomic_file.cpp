#include "shell/desktop/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace tavik {
namespace {

// Closes a descriptor on every path out of the writer.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// "path: what: reason"; a failure with the file written beside `path` first is
// told as one with `path` itself, the file the user knows.
bool Fail(std::string* error, const std::filesystem::path& path, const std::string& what, int err) {
  if (error) *error = path.string() + ": " + what + ": " + std::strerror(err);
  return false;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool WriteFileAtomically(const std::filesystem::path& requested, const std::string& bytes,
                         std::string* error) {
  std::error_code ec;
  // A symbolic link (a dotfile kept elsewhere, say) stays a link: the file it
  // points at is the one replaced.
  std::filesystem::path path = requested;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
    const auto target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Fail(error, path.parent_path(), "cannot create folder", ec.value());
  }

  // A name no other writer uses: the process id and a counter, created exclusively.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Fail(error, path, "cannot write", errno);
  }
  if (fd < 0) return Fail(error, path, "cannot write", EEXIST);
  Fd file(fd);

  auto discard = [&temp] {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
  };
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(file.get(), data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      discard();
      return Fail(error, path, "cannot write", err);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(file.get()) != 0) {
    const int err = errno;
    discard();
    return Fail(error, path, "cannot write", err);
  }
  if (::close(file.release()) != 0) {
    const int err = errno;
    discard();
    return Fail(error, path, "cannot write", err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    discard();
    return Fail(error, path, "cannot replace", err);
  }
  return true;
}

bool WriteFileIfChanged(const std::filesystem::path& path, const std::string& bytes,
                        std::string* error) {
  if (const auto current = ReadWholeFile(path); current && *current == bytes) return true;
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace tavik
