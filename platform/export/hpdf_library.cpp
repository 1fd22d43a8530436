#include "platform/export/hpdf_library.h"

#include <memory>

#include "platform/modules/module_loader.h"

namespace tavik {
namespace {

// libharu 2.3's name for itself: Debian ships it under no other.
constexpr const char* kSoname = "libhpdf-2.3.0.so";

std::unique_ptr<HpdfLibrary> Load() {
  // Kept loaded for the rest of the run: a later export needs it again.
  void* library = OpenSystemLibrary(kSoname);
  if (library == nullptr) return nullptr;
  auto hpdf = std::make_unique<HpdfLibrary>();
  const bool found =
      FindSymbol(library, "HPDF_AddPage", &hpdf->HPDF_AddPage) &&
      FindSymbol(library, "HPDF_CallbackReader_New", &hpdf->HPDF_CallbackReader_New) &&
      FindSymbol(library, "HPDF_CallbackWriter_New", &hpdf->HPDF_CallbackWriter_New) &&
      FindSymbol(library, "HPDF_Dict_Add", &hpdf->HPDF_Dict_Add) &&
      FindSymbol(library, "HPDF_Dict_AddName", &hpdf->HPDF_Dict_AddName) &&
      FindSymbol(library, "HPDF_Dict_AddNumber", &hpdf->HPDF_Dict_AddNumber) &&
      FindSymbol(library, "HPDF_Dict_GetItem", &hpdf->HPDF_Dict_GetItem) &&
      FindSymbol(library, "HPDF_Dict_New", &hpdf->HPDF_Dict_New) &&
      FindSymbol(library, "HPDF_DictStream_New", &hpdf->HPDF_DictStream_New) &&
      FindSymbol(library, "HPDF_Free", &hpdf->HPDF_Free) &&
      FindSymbol(library, "HPDF_GetError", &hpdf->HPDF_GetError) &&
      FindSymbol(library, "HPDF_GetErrorDetail", &hpdf->HPDF_GetErrorDetail) &&
      FindSymbol(library, "HPDF_New", &hpdf->HPDF_New) &&
      FindSymbol(library, "HPDF_Page_SetBoxValue", &hpdf->HPDF_Page_SetBoxValue) &&
      FindSymbol(library, "HPDF_Page_SetRotate", &hpdf->HPDF_Page_SetRotate) &&
      FindSymbol(library, "HPDF_SaveToStream", &hpdf->HPDF_SaveToStream) &&
      FindSymbol(library, "HPDF_SetError", &hpdf->HPDF_SetError) &&
      FindSymbol(library, "HPDF_SetPagesConfiguration", &hpdf->HPDF_SetPagesConfiguration) &&
      FindSymbol(library, "HPDF_Stream_Free", &hpdf->HPDF_Stream_Free) &&
      FindSymbol(library, "HPDF_Stream_Write", &hpdf->HPDF_Stream_Write) &&
      FindSymbol(library, "HPDF_Stream_WriteStr", &hpdf->HPDF_Stream_WriteStr);
  if (!found) return nullptr;
  return hpdf;
}

}  // namespace

const HpdfLibrary* Hpdf() {
  // Never freed, as the library is never unloaded: a document given back as
  // the program ends still finds it.
  static const HpdfLibrary* const library = Load().release();
  return library;
}

}  // namespace tavik
