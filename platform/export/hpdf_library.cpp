#include "platform/export/hpdf_library.h"

#include <dlfcn.h>

#include <memory>

namespace tavik {
namespace {

// libharu 2.3's name for itself: Debian ships it under no other.
constexpr const char* kSoname = "libhpdf-2.3.0.so";

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

std::unique_ptr<HpdfLibrary> Load() {
  // Kept loaded for the rest of the run: a later export needs it again.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto hpdf = std::make_unique<HpdfLibrary>();
  const bool found =
      Find(library, "HPDF_AddPage", &hpdf->HPDF_AddPage) &&
      Find(library, "HPDF_CallbackReader_New", &hpdf->HPDF_CallbackReader_New) &&
      Find(library, "HPDF_CallbackWriter_New", &hpdf->HPDF_CallbackWriter_New) &&
      Find(library, "HPDF_Dict_Add", &hpdf->HPDF_Dict_Add) &&
      Find(library, "HPDF_Dict_AddName", &hpdf->HPDF_Dict_AddName) &&
      Find(library, "HPDF_Dict_AddNumber", &hpdf->HPDF_Dict_AddNumber) &&
      Find(library, "HPDF_Dict_GetItem", &hpdf->HPDF_Dict_GetItem) &&
      Find(library, "HPDF_Dict_New", &hpdf->HPDF_Dict_New) &&
      Find(library, "HPDF_DictStream_New", &hpdf->HPDF_DictStream_New) &&
      Find(library, "HPDF_Free", &hpdf->HPDF_Free) &&
      Find(library, "HPDF_GetError", &hpdf->HPDF_GetError) &&
      Find(library, "HPDF_GetErrorDetail", &hpdf->HPDF_GetErrorDetail) &&
      Find(library, "HPDF_New", &hpdf->HPDF_New) &&
      Find(library, "HPDF_Page_SetBoxValue", &hpdf->HPDF_Page_SetBoxValue) &&
      Find(library, "HPDF_Page_SetRotate", &hpdf->HPDF_Page_SetRotate) &&
      Find(library, "HPDF_SaveToStream", &hpdf->HPDF_SaveToStream) &&
      Find(library, "HPDF_SetError", &hpdf->HPDF_SetError) &&
      Find(library, "HPDF_SetPagesConfiguration", &hpdf->HPDF_SetPagesConfiguration) &&
      Find(library, "HPDF_Stream_Free", &hpdf->HPDF_Stream_Free) &&
      Find(library, "HPDF_Stream_Write", &hpdf->HPDF_Stream_Write) &&
      Find(library, "HPDF_Stream_WriteStr", &hpdf->HPDF_Stream_WriteStr);
  if (!found) return nullptr;
  return hpdf;
}

}  // namespace

const HpdfLibrary* Hpdf() {
  static const std::unique_ptr<HpdfLibrary> library = Load();
  return library.get();
}

}  // namespace tavik
