// One JSON Lines record of the viewer's state after an op, for --state.
#pragma once

#include <string>
#include <string_view>

#include "core/view_state.h"
#include "platform/window/sim_window.h"

namespace tavik::render {

// The record without its line end. Keys, in order: op, pages, page, zoom, zoomed,
// image, display, origin, scroll, flags, client, hbar, vbar, draws, clears.
std::string StateLine(std::string_view op, const ViewState& viewer, const SimWindow& window);

// The shortest decimal text that reads back to the same double ("null" for NaN
// and infinities, which JSON cannot carry).
std::string ShortestDouble(double value);

// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace tavik::render
