/*
 * Opens non-TIFF files through the Qt codec module. The module is loaded only when the first file
 * reaches this factory, and the result of that one attempt, a factory or null, is kept for the
 * rest of the run.
 */
#include "tools/render/lazy_qt_codec.h"

#include <cstdio>
#include <string>

#include "platform/image/codec_factory.h"
#include "platform/modules/module_loader.h"

namespace tavik::render {
namespace {

using FactoryEntry = CodecFactoryFunction* (*)();

// Loads the module once; null (said once on standard error) when it cannot be.
CodecFactoryFunction* LoadFactory() {
  // A function-local static is initialised once, on the first call, so a missing module is tried
  // and reported only once; later calls get the same pointer, null included.
  static CodecFactoryFunction* const factory = []() -> CodecFactoryFunction* {
    std::string why;
    if (auto* entry = reinterpret_cast<FactoryEntry>(
            LoadModuleEntry(kQtModuleName, "TavikQtCodecFactory", &why))) {
      return entry();
    }
    std::fprintf(stderr, "tavikview-render: formats other than TIFF cannot be read: %s (%s)\n",
                 kQtModuleName, why.c_str());
    return nullptr;
  }();
  return factory;
}

}  // namespace

std::unique_ptr<ImageCodec> OpenThroughQtModule(std::shared_ptr<const ReadableFile> file,
                                                Status* status, std::string* message) {
  CodecFactoryFunction* const factory = LoadFactory();
  // Without the module, each file that reaches here is an unknown format rather than an error of
  // its own.
  if (factory == nullptr) {
    *status = Status::UnknownFormat;
    return nullptr;
  }
  return factory(std::move(file), status, message);
}

}  // namespace tavik::render
