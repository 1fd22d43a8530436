// libharu, loaded when a PDF is first written rather than by every program
// that can export at its start: the library binds its few hundred symbols as
// it is loaded, over half a millisecond that viewing, rendering and the
// other formats never need.
#pragma once

#include <hpdf.h>

namespace tavik {

// The functions of libharu this program calls, under their own names.
struct HpdfLibrary {
  decltype(&::HPDF_AddPage) HPDF_AddPage;
  decltype(&::HPDF_CallbackReader_New) HPDF_CallbackReader_New;
  decltype(&::HPDF_CallbackWriter_New) HPDF_CallbackWriter_New;
  decltype(&::HPDF_Dict_Add) HPDF_Dict_Add;
  decltype(&::HPDF_Dict_AddName) HPDF_Dict_AddName;
  decltype(&::HPDF_Dict_AddNumber) HPDF_Dict_AddNumber;
  decltype(&::HPDF_Dict_GetItem) HPDF_Dict_GetItem;
  decltype(&::HPDF_Dict_New) HPDF_Dict_New;
  decltype(&::HPDF_DictStream_New) HPDF_DictStream_New;
  decltype(&::HPDF_Free) HPDF_Free;
  decltype(&::HPDF_GetError) HPDF_GetError;
  decltype(&::HPDF_GetErrorDetail) HPDF_GetErrorDetail;
  decltype(&::HPDF_New) HPDF_New;
  decltype(&::HPDF_Page_SetBoxValue) HPDF_Page_SetBoxValue;
  decltype(&::HPDF_Page_SetRotate) HPDF_Page_SetRotate;
  decltype(&::HPDF_SaveToStream) HPDF_SaveToStream;
  decltype(&::HPDF_SetError) HPDF_SetError;
  decltype(&::HPDF_SetPagesConfiguration) HPDF_SetPagesConfiguration;
  decltype(&::HPDF_Stream_Free) HPDF_Stream_Free;
  decltype(&::HPDF_Stream_Write) HPDF_Stream_Write;
  decltype(&::HPDF_Stream_WriteStr) HPDF_Stream_WriteStr;
};

// The library, loaded on the first call (from any thread); null when it
// cannot be loaded or lacks one of the functions.
const HpdfLibrary* Hpdf();

}  // namespace tavik
