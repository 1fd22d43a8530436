// The file an export writes: made beside the target under a name of its own
// and put in the target's place only when it is complete, so a failed export
// leaves neither a half-written file nor a damaged earlier one.
#pragma once

#include <string>

namespace tavik {

class OutputFile {
 public:
  // Creates the temporary file beside `target`; see ok() and error().
  explicit OutputFile(std::string target);
  // Removes the temporary file unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Why the file could not be made or committed, one line naming the target.
  const std::string& error() const { return error_; }
  // The temporary file's path, for a writer that opens files by name.
  const std::string& path() const { return temp_; }
  int fd() const { return fd_; }

  // Closes the file and renames it over the target; false (with error())
  // when that fails. (Not synced to disk: a copy is no more precious than
  // what tiffcp or tiff2pdf write.)
  bool Commit();

 private:
  std::string target_;
  std::string temp_;
  std::string error_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace tavik
