/*
 * Keeps a process-wide list of codec factories guarded by a mutex. Registering appends a factory
 * not yet present; opening copies the list under the lock and then tries each factory with the
 * lock released, offering every one the same checked file.
 */
#include "platform/image/codec_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/image/problem_text.h"

namespace tavik {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<CodecFactory> factories;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::vector<CodecFactory> Factories() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.factories;
}

}  // namespace

void RegisterImageCodec(CodecFactory factory) {
  if (factory == nullptr) return;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Factories are function pointers compared by address, so registering the same function twice
  // keeps the first place.
  if (std::find(registry.factories.begin(), registry.factories.end(), factory) ==
      registry.factories.end()) {
    registry.factories.push_back(factory);
  }
}

std::unique_ptr<ImageCodec> OpenRegisteredCodec(const std::string& path, Status* status,
                                                std::string* message) {
  const std::vector<CodecFactory> factories = Factories();
  // With no factory registered, the file is not opened and *message is left untouched.
  if (factories.empty()) {
    *status = Status::UnknownFormat;
    return nullptr;
  }
  // One checked file is shared by every factory; a codec that opens keeps its pointer for later
  // reads.
  auto file = std::make_shared<ReadableFile>();
  *status = OpenReadableFile(path, file.get());
  if (*status != Status::Ok) {
    *message = FileProblemText(path, *status);
    return nullptr;
  }
  for (CodecFactory factory : factories) {
    Status tried = Status::UnknownFormat;
    std::string said;
    auto codec = factory(file, &tried, &said);
    if (codec) {
      *status = Status::Ok;
      return codec;
    }
    // A factory that recognised the content but could not read it ends the search, and its status
    // and message stand.
    if (tried != Status::UnknownFormat) {
      *status = tried;
      *message = std::move(said);
      return nullptr;
    }
  }
  *status = Status::UnknownFormat;
  return nullptr;
}

}  // namespace tavik
