/*
 * Test helpers for a temporary home folder. Files walks the root recursively and maps each regular
 * file to its bytes, which it reads with ReadFile. WriteFile creates any missing parent folders
 * before it writes.
 */
#include "tests/app/temp_home.h"

#include <fstream>
#include <sstream>

namespace tavik::test {

std::map<std::string, std::string> TempHome::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    if (entry.is_regular_file()) {
      // Keys are paths relative to the root, so root/data/a becomes "data/a".
      files[std::filesystem::relative(entry.path(), root_).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace tavik::test
