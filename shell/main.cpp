// The entry point: the one application object runs the program.
#include "shell/tavik_view_app.h"

namespace {

tavik::CTavikViewApp theApp;

}  // namespace

int main(int argc, char** argv) {
  return theApp.Run(argc, argv);
}
