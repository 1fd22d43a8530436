#include "tools/render/lazy_qt_codec.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image/codec_factory.h"

#ifndef TAVIK_QT_MODULE_DIR
#define TAVIK_QT_MODULE_DIR "."
#endif

namespace tavik::render {
namespace {

using FactoryEntry = CodecFactoryFunction* (*)();

// Where the module may be: beside the program (the build tree), then in the
// installed module folder.
std::vector<std::filesystem::path> Candidates() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder / kQtModuleName, folder / TAVIK_QT_MODULE_DIR / kQtModuleName};
}

// Loads the module once; null (said once on standard error) when it cannot be.
CodecFactoryFunction* LoadFactory() {
  static CodecFactoryFunction* const factory = []() -> CodecFactoryFunction* {
    std::string why = "not found";
    for (const std::filesystem::path& path : Candidates()) {
      std::error_code error;
      if (!std::filesystem::exists(path, error)) continue;
      // Kept loaded for the rest of the run: its codecs live until the end.
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* said = dlerror();
        why = said != nullptr ? said : "cannot be loaded";
        continue;
      }
      if (auto* entry = reinterpret_cast<FactoryEntry>(dlsym(module, "TavikQtCodecFactory"))) {
        return entry();
      }
      why = path.string() + ": no codec entry point";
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
  if (factory == nullptr) {
    *status = Status::UnknownFormat;
    return nullptr;
  }
  return factory(std::move(file), status, message);
}

}  // namespace tavik::render
