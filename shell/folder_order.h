// The image files of a folder in the order a person reads their names: digits
// count as numbers ("scan2" before "scan10"), letters regardless of case. Next
// file and previous file walk this order from the open file. No toolkit, so the
// order is tested on its own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tavik {

// Natural name order: runs of digits compare by their value (with fewer leading
// zeros first on a tie), everything else byte by byte with ASCII letters folded
// to lower case; names that still tie compare by their bytes, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

enum class FolderStep { Next, Previous };

// Whether a file is one the viewer can show (some codec opens it).
using FileReadable = std::function<bool(const std::filesystem::path& file)>;

// The file after (before) `current` among the regular files of its folder in
// natural name order, skipping hidden files and those `readable` refuses;
// nothing past either end, nor when the folder cannot be read. `current` need
// not exist any more: its name still says where it stood.
std::optional<std::filesystem::path> NeighbourFile(const std::filesystem::path& current,
                                                   FolderStep step, const FileReadable& readable);

}  // namespace tavik
