// Whole-file reads and atomic whole-file writes for the small text files the
// desktop registration keeps (desktop entry, mimeapps.list, icons).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavik {

// The file's bytes, or nothing when it cannot be read (missing included).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so a
// reader sees either the old or the new content, never a part. Creates missing
// parent folders. A symbolic link at `path` is followed, so the link stays and
// its target is replaced. The new file gets the usual 0666 less the umask. On failure
// `path` is unchanged and *error (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         std::string* error = nullptr);

// As WriteFileAtomically, but leaves `path` untouched when it already holds
// exactly `bytes`: a registration rewritten at every start costs a read, not a
// flush to disk per file, when nothing changed.
bool WriteFileIfChanged(const std::filesystem::path& path, const std::string& bytes,
                        std::string* error = nullptr);

}  // namespace tavik
