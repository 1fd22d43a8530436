#include "platform/raster/colour_output.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace tavik {
namespace {

// More profiles than any session meets; past it the kept steps start over.
constexpr std::size_t kMaxSteps = 64;

struct Step {
  std::shared_ptr<const ColourTransform> transform;  // null: refused
};

struct Steps {
  std::mutex mutex;
  ColourOutput output;
  // By the kind of samples and the profile's bytes.
  std::map<std::pair<ColourSamples, std::string>, Step> made;
};

Steps& TheSteps() {
  static Steps steps;
  return steps;
}

bool TurnedOffByEnvironment() {
  const char* value = std::getenv("TAVIKVIEW_COLOUR");
  return value != nullptr && std::strcmp(value, "off") == 0;
}

}  // namespace

void SetColourOutput(ColourOutput output) {
  Steps& steps = TheSteps();
  const std::lock_guard lock(steps.mutex);
  steps.output = std::move(output);
  steps.made.clear();
}

std::shared_ptr<const ColourTransform> ColourStepFor(std::span<const std::uint8_t> profile,
                                                     ColourSamples samples, bool* refused) {
  if (refused != nullptr) *refused = false;
  if (profile.empty() || TurnedOffByEnvironment()) return nullptr;
  Steps& steps = TheSteps();
  const std::lock_guard lock(steps.mutex);
  if (!steps.output.managed) return nullptr;
  auto key = std::make_pair(
      samples, std::string(reinterpret_cast<const char*>(profile.data()), profile.size()));
  auto found = steps.made.find(key);
  if (found == steps.made.end()) {
    if (steps.made.size() >= kMaxSteps) steps.made.clear();
    Step step{ColourTransform::Make(profile, samples, steps.output.displayProfile)};
    found = steps.made.emplace(std::move(key), std::move(step)).first;
  }
  const auto& transform = found->second.transform;
  if (!transform && refused != nullptr) *refused = true;
  // A page already in the output's colours needs no step.
  if (transform && transform->Identity()) return nullptr;
  return transform;
}

}  // namespace tavik
