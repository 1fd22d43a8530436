// Fuzz targets hand the codec a path, as the viewer does, so each input is
// written to one scratch file per process before it is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavik::fuzz {

// Rewrites the process's scratch file with `size` bytes from `data` and returns
// its path. The file is removed when the process exits normally.
const std::string& WriteInputFile(const std::uint8_t* data, std::size_t size);

// Budget for one decoded page in the fuzz targets, in MiB: small, so that pages
// a fuzzer inflates are refused quickly instead of decoded slowly.
inline constexpr const char* kFuzzPageBudgetMb = "16";

}  // namespace tavik::fuzz
