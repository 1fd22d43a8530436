// A bilevel page coded as one CCITT Group 4 stream by libtiff's own coder,
// for CCITT pages whose stored data cannot go into a PDF as it is (several
// strips, each coded on its own, or codings a PDF does not name).
#pragma once

#include <cstdint>
#include <vector>

namespace tavik {

// `rows` of `width` pixels, each row (width + 7) / 8 bytes, first pixel in
// the high bit, 0 for the coder's white. Empty when libtiff fails.
std::vector<std::uint8_t> EncodeG4(const std::vector<std::uint8_t>& rows, std::uint32_t width,
                                   std::uint32_t height);

}  // namespace tavik
