// Construction, loading and the corrected natural size of the active page.
#include "core/mv_image.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/corrected_size.h"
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
  const CorrectedSize size = CorrectedSizeOf(info, m_pageTurns.Of(m_nCurrentFrame));
  *pWidth = size.width;
  *pHeight = size.height;
  return true;
}

}  // namespace tavik
