// The negative of a picture: each colour channel turned into its complement,
// alpha kept, so a faint page of dark marks on white reads as light on black.
#pragma once

#include <cstdint>

#include "platform/raster/framebuffer.h"

namespace tavik {

// Inverts the colour of the pixels of `target` inside (x, y, width, height);
// the part outside the target is left out.
void InvertRect(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height);

}  // namespace tavik
