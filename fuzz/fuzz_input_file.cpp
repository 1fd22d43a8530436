/*
 * Keeps one scratch file per process in the temporary directory and overwrites it with each fuzz
 * input, so the codec can be given a path.
 */
#include "fuzz/fuzz_input_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tavik::fuzz {
namespace {

class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-fuzz-XXXXXX").string();
    // mkstemp replaces the trailing XXXXXX in place, so pattern then holds the real name; only
    // that name is kept.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot create the fuzz scratch file");
    close(fd);
    path_ = pattern;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& WriteInputFile(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile file;
  // Opening with "wb" truncates the file, so a shorter input leaves no bytes of the previous one
  // behind.
  std::FILE* out = std::fopen(file.path().c_str(), "wb");
  if (out == nullptr) std::abort();  // the harness itself is broken; not a finding
  if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
  std::fclose(out);
  return file.path();
}

}  // namespace tavik::fuzz
