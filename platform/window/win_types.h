// Plain records and constants shared by the viewer core and the window layer:
// the client rectangle, the scroll-bar record and the scroll request codes.
#pragma once

#include <cstdint>

namespace tavik {

// A rectangle in client pixels; right and bottom are exclusive.
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// The settings a window keeps for one of its own scroll bars.
struct SCROLLINFO {
  std::uint32_t cbSize = 0;  // the record size the viewer declares (kScrollInfoSize)
  std::uint32_t fMask = 0;   // which of range, page and position are given
  std::int32_t nMin = 0;     // lower end of the range
  std::int32_t nMax = 0;     // upper end of the range
  std::uint32_t nPage = 0;   // extent of one page, in range units
  std::int32_t nPos = 0;     // thumb position
};

// The record size the viewer declares in SCROLLINFO::cbSize: that of the full
// record, whose last field (a track position while dragging) no window here
// reads, so it is left out.
inline constexpr std::uint32_t kScrollInfoSize = 28;

// fMask bits.
inline constexpr std::uint32_t SIF_RANGE = 0x1;
inline constexpr std::uint32_t SIF_PAGE = 0x2;
inline constexpr std::uint32_t SIF_POS = 0x4;

// The window's two own scroll bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

// Scroll request codes carried by a scroll message.
inline constexpr std::uint32_t SB_LINELEFT = 0;
inline constexpr std::uint32_t SB_LINEUP = 0;
inline constexpr std::uint32_t SB_LINERIGHT = 1;
inline constexpr std::uint32_t SB_LINEDOWN = 1;
inline constexpr std::uint32_t SB_PAGELEFT = 2;
inline constexpr std::uint32_t SB_PAGEUP = 2;
inline constexpr std::uint32_t SB_PAGERIGHT = 3;
inline constexpr std::uint32_t SB_PAGEDOWN = 3;
inline constexpr std::uint32_t SB_THUMBPOSITION = 4;
inline constexpr std::uint32_t SB_THUMBTRACK = 5;
inline constexpr std::uint32_t SB_LEFT = 6;
inline constexpr std::uint32_t SB_TOP = 6;
inline constexpr std::uint32_t SB_RIGHT = 7;
inline constexpr std::uint32_t SB_BOTTOM = 7;
inline constexpr std::uint32_t SB_ENDSCROLL = 8;

}  // namespace tavik
