#include "platform/raster/lcms_library.h"

#include <dlfcn.h>

#include <memory>

namespace tavik {
namespace {

static_assert(LCMS_VERSION >= 2000 && LCMS_VERSION < 3000, "the soname below is Little CMS 2's");
constexpr const char* kSoname = "liblcms2.so.2";

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

std::unique_ptr<LcmsLibrary> Load() {
  // Kept loaded for the rest of the run: transforms made from it live as long.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto cms = std::make_unique<LcmsLibrary>();
  const bool found =
      Find(library, "cmsCloseProfile", &cms->cmsCloseProfile) &&
      Find(library, "cmsCreateTransform", &cms->cmsCreateTransform) &&
      Find(library, "cmsCreate_sRGBProfile", &cms->cmsCreate_sRGBProfile) &&
      Find(library, "cmsDeleteTransform", &cms->cmsDeleteTransform) &&
      Find(library, "cmsDoTransform", &cms->cmsDoTransform) &&
      Find(library, "cmsEvalToneCurveFloat", &cms->cmsEvalToneCurveFloat) &&
      Find(library, "cmsFreeToneCurve", &cms->cmsFreeToneCurve) &&
      Find(library, "cmsGetColorSpace", &cms->cmsGetColorSpace) &&
      Find(library, "cmsGetHeaderRenderingIntent", &cms->cmsGetHeaderRenderingIntent) &&
      Find(library, "cmsIsIntentSupported", &cms->cmsIsIntentSupported) &&
      Find(library, "cmsIsMatrixShaper", &cms->cmsIsMatrixShaper) &&
      Find(library, "cmsOpenProfileFromMem", &cms->cmsOpenProfileFromMem) &&
      Find(library, "cmsReadTag", &cms->cmsReadTag) &&
      Find(library, "cmsReverseToneCurve", &cms->cmsReverseToneCurve);
  if (!found) return nullptr;
  return cms;
}

}  // namespace

const LcmsLibrary* Lcms() {
  static const std::unique_ptr<LcmsLibrary> library = Load();
  return library.get();
}

}  // namespace tavik
