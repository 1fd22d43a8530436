// The toolbar as data: the size of each button image, the buttons' commands in
// order with separators, and the image strip the pictures come from.
#pragma once

#include <string_view>
#include <vector>

struct ToolbarResource {
  int imageWidth;  // of one button image, in pixels
  int imageHeight;
  std::vector<unsigned> items;  // command ids in button order; 0 = separator
  std::string_view bitmap;      // Qt resource path of the strip: one image per
                                // button, left to right, in button order
};

// Toolbar `id` (IDR_MAINFRAME), or null for an id that names no toolbar.
const ToolbarResource* LoadToolbarResource(unsigned id);
