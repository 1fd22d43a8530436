// The export as a loadable module (see kExportModuleName): it carries its own
// copy of the platform layer and libharu's dependency, and shows nothing but
// this entry point.
#include "platform/export/export.h"

extern "C" __attribute__((visibility("default"))) tavik::ExportFunction* TavikExportEntry() {
  return &tavik::Export;
}
