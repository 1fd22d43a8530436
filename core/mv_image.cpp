// Construction, loading and the corrected natural size of the active page.
#include "core/mv_image.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/int_math.h"

namespace tavik {

mvImage::mvImage(Window* hWnd, CodecOpener openCodec)
    : m_pDimensionIDs(new (std::nothrow) FrameDimensionId[kMaxDimensions]()),
      m_hWnd(hWnd),
      m_openCodec(std::move(openCodec)) {}

mvImage::~mvImage() = default;

bool mvImage::LoadFile(const std::string& path) {
  m_pImage.reset();
  m_pageTurns.Clear();
  m_pImage = Image::Create(m_openCodec);
  if (!m_pImage) return m_bLoaded;
  // Not loaded until this load ends: the first page's selection below only draws,
  // even on an object that held another file before.
  m_bLoaded = false;
  (void)m_pImage->Open(path);

  // A failed query leaves its preset 0, so an undecodable file has no pages.
  std::uint32_t dimensionCount = 0;
  (void)m_pImage->GetFrameDimensionsCount(&dimensionCount);
  if (m_pDimensionIDs) {
    // The buffer holds kMaxDimensions entries; any further ones are not read.
    dimensionCount = std::min(dimensionCount, kMaxDimensions);
    (void)m_pImage->GetFrameDimensionsList(m_pDimensionIDs.get(), dimensionCount);
  }

  std::uint32_t frameCount = 0;
  if (m_pDimensionIDs) (void)m_pImage->GetFrameCount(m_pDimensionIDs[0], &frameCount);
  m_nFrameCount = frameCount;
  m_nCurrentFrame = 0;
  m_strPath = path;

  if (m_nFrameCount > 1) FirstPage();

  m_bLoaded = true;
  m_bZoomed = false;
  m_dZoomPercent = 100.0;
  m_nScrollY = 0;
  m_nScrollX = 0;
  return m_bLoaded;
}

bool mvImage::GetImageSize(std::int32_t* pWidth, std::int32_t* pHeight) {
  if (!m_pImage) return false;
  // A failed query leaves every fact 0: a page of one pixel.
  FrameInfo info;
  (void)m_pImage->GetFrameInfo(&info);
  const std::uint32_t rawWidth = info.width;
  const std::uint32_t rawHeight = info.height;
  if (rawWidth == 0 || rawHeight == 0) {
    *pWidth = 1;
    *pHeight = 1;
    return true;
  }
  std::int32_t width = ClampToInt32(rawWidth);
  std::int32_t height = ClampToInt32(rawHeight);

  const std::int32_t h = TruncToInt32(info.xDpi);
  const std::int32_t v = TruncToInt32(info.yDpi);

  // Shrink the side along the axis of higher resolution so both axes have the
  // same dots per inch. A negative resolution means nothing; leave the size be.
  if (h >= 0 && v >= 0) {
    if (h < v) {
      height = MulDiv(height, h, v);
    } else if (h > v) {
      width = MulDiv(width, v, h);
    }
  }
  // A side of 0 (a resolution under 1 dpi, or a ratio beyond the pixel count)
  // would divide by zero in the fits; one pixel is the smallest page there is.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A page turned a quarter (or three) shows its sides exchanged.
  if ((m_pageTurns.Of(m_nCurrentFrame) & 1) != 0) std::swap(width, height);
  *pWidth = width;
  *pHeight = height;
  return true;
}

}  // namespace tavik
