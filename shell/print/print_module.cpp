// Printing as a loadable module (see print_module.h): it carries Qt Print
// Support, CUPS and its own copy of the printing code, and shows nothing but
// this entry point.
#include "shell/print/print_module.h"

#include "shell/print/direct_print.h"
#include "shell/print/print_dialog.h"

extern "C" __attribute__((visibility("default"))) const tavik::PrintFunctions* TavikPrintEntry() {
  static const tavik::PrintFunctions functions{&tavik::PrintWithDialog, &tavik::PrintFileDirect};
  return &functions;
}
