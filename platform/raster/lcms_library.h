// Little CMS, loaded the first time a colour step is made rather than by every
// program at its start: the library binds all of its symbols as it is loaded,
// about half a millisecond that most runs (bilevel pages, pages with no
// profile, an export that passes data as stored) never need.
#pragma once

#include <lcms2.h>

namespace tavik {

// The functions of Little CMS this program calls, under their own names.
struct LcmsLibrary {
  decltype(&::cmsCloseProfile) cmsCloseProfile;
  decltype(&::cmsCreateTransform) cmsCreateTransform;
  decltype(&::cmsCreate_sRGBProfile) cmsCreate_sRGBProfile;
  decltype(&::cmsDeleteTransform) cmsDeleteTransform;
  decltype(&::cmsDoTransform) cmsDoTransform;
  decltype(&::cmsEvalToneCurveFloat) cmsEvalToneCurveFloat;
  decltype(&::cmsFreeToneCurve) cmsFreeToneCurve;
  decltype(&::cmsGetColorSpace) cmsGetColorSpace;
  decltype(&::cmsGetHeaderRenderingIntent) cmsGetHeaderRenderingIntent;
  decltype(&::cmsIsIntentSupported) cmsIsIntentSupported;
  decltype(&::cmsIsMatrixShaper) cmsIsMatrixShaper;
  decltype(&::cmsOpenProfileFromMem) cmsOpenProfileFromMem;
  decltype(&::cmsReadTag) cmsReadTag;
  decltype(&::cmsReverseToneCurve) cmsReverseToneCurve;
};

// The library, loaded on the first call (from any thread); null when it
// cannot be loaded or lacks one of the functions, which refuses every colour
// step as a profile Little CMS cannot read is refused.
const LcmsLibrary* Lcms();

}  // namespace tavik
