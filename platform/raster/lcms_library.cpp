#include "platform/raster/lcms_library.h"

#include <memory>

#include "platform/modules/module_loader.h"

namespace tavik {
namespace {

static_assert(LCMS_VERSION >= 2000 && LCMS_VERSION < 3000, "the soname below is Little CMS 2's");
constexpr const char* kSoname = "liblcms2.so.2";

std::unique_ptr<LcmsLibrary> Load() {
  // Kept loaded for the rest of the run: transforms made from it live as long.
  void* library = OpenSystemLibrary(kSoname);
  if (library == nullptr) return nullptr;
  auto cms = std::make_unique<LcmsLibrary>();
  const bool found =
      FindSymbol(library, "cmsCloseProfile", &cms->cmsCloseProfile) &&
      FindSymbol(library, "cmsCreateTransform", &cms->cmsCreateTransform) &&
      FindSymbol(library, "cmsCreate_sRGBProfile", &cms->cmsCreate_sRGBProfile) &&
      FindSymbol(library, "cmsDeleteTransform", &cms->cmsDeleteTransform) &&
      FindSymbol(library, "cmsDoTransform", &cms->cmsDoTransform) &&
      FindSymbol(library, "cmsEvalToneCurveFloat", &cms->cmsEvalToneCurveFloat) &&
      FindSymbol(library, "cmsFreeToneCurve", &cms->cmsFreeToneCurve) &&
      FindSymbol(library, "cmsGetColorSpace", &cms->cmsGetColorSpace) &&
      FindSymbol(library, "cmsGetHeaderRenderingIntent", &cms->cmsGetHeaderRenderingIntent) &&
      FindSymbol(library, "cmsIsIntentSupported", &cms->cmsIsIntentSupported) &&
      FindSymbol(library, "cmsIsMatrixShaper", &cms->cmsIsMatrixShaper) &&
      FindSymbol(library, "cmsOpenProfileFromMem", &cms->cmsOpenProfileFromMem) &&
      FindSymbol(library, "cmsReadTag", &cms->cmsReadTag) &&
      FindSymbol(library, "cmsReverseToneCurve", &cms->cmsReverseToneCurve);
  if (!found) return nullptr;
  return cms;
}

}  // namespace

const LcmsLibrary* Lcms() {
  // Never freed: what is made from the library (transforms held by objects
  // of static storage, say) may be given back as the program ends, after a
  // destroyed table would be gone.
  static const LcmsLibrary* const library = Load().release();
  return library;
}

}  // namespace tavik
