/*
 * Parses the command line into RenderOptions in two stages. First, each option is checked and
 * applied as it comes, with positional arguments collected apart. Then the combinations of options
 * and the single FILE are checked. Every known option takes a value, so the list of value-taking
 * names doubles as the list of known options. The first error stops parsing and is returned as one
 * line; --help also stops it at once.
 */
#include "tools/render/render_args.h"

#include <set>
#include <string_view>

namespace tavik::render {
namespace {

// Applies one option's value; returns an error text or an empty string.
std::string ApplyOption(std::string_view name, const std::string& value, RenderOptions& options) {
  // --client and --bars share the WxH syntax; bars are limited per side only, while the client
  // size must also pass the pixel total in CheckClientSize.
  if (name == "--client" || name == "--bars") {
    const auto size = ParsePixelSize(value);
    if (!size) return "bad " + std::string(name) + " value '" + value + "' (expected WxH)";
    if (name == "--bars") {
      if (size->width > kMaxClientSide || size->height > kMaxClientSide) {
        return "--bars value '" + value + "' is too large";
      }
      options.bars = *size;
      return {};
    }
    if (auto problem = CheckClientSize(*size)) return "--client " + value + ": " + *problem;
    options.client = *size;
    return {};
  }
  // The value is bounded to 1..kMaxThumbnailSide while still unsigned, so the narrowing cast to
  // int32 cannot change it.
  if (name == "--thumbnail") {
    const auto side = ParseUint32(value);
    if (!side || *side == 0 || *side > static_cast<std::uint32_t>(kMaxThumbnailSide)) {
      return "bad --thumbnail value '" + value + "' (expected 1 to " +
             std::to_string(kMaxThumbnailSide) + ")";
    }
    options.thumbnail = static_cast<std::int32_t>(*side);
    return {};
  }
  // --do is handled before the empty check because an empty value is a valid, empty op list.
  if (name == "--do") {
    OpListResult list = ParseOpList(value);
    if (!list.error.empty()) return list.error;
    options.ops = std::move(list.ops);
    return {};
  }
  // The options left, --pages, --export, --state and --png, refuse an empty value such as the one
  // "--png=" gives.
  if (value.empty()) return std::string(name) + " needs a non-empty value";
  if (name == "--pages") {
    options.pages = ParsePageSpan(value);
    if (!options.pages) return "bad --pages value '" + value + "' (expected A-B or A, from 1)";
    return {};
  }
  if (name == "--export") {
    const auto format = ExportFormatOf(value);
    if (!format) return "--export " + value + ": the name must end in .tif, .tiff, .pdf or .png";
    options.exportPath = value;
    options.exportFormat = *format;
    return {};
  }
  // Only --state and --png can reach here: TakesValue admitted the name, and every other name
  // returned above.
  if (name == "--state") {
    options.statePath = value;
  } else {
    options.pngPath = value;
  }
  return {};
}

// Every option takes a value, so this is also the test for a known option; --help and -h are
// handled before it is called.
bool TakesValue(std::string_view name) {
  return name == "--client" || name == "--bars" || name == "--do" || name == "--state" ||
         name == "--png" || name == "--thumbnail" || name == "--export" || name == "--pages";
}

}  // namespace

// The product is taken in 64 bits because 65535 x 65535 is about 4.29 billion, past int32. For
// example, 20000x6000 is within the side limit but is 120,000,000 pixels, so it is refused.
std::optional<std::string> CheckClientSize(PixelSize size) {
  if (size.width > kMaxClientSide || size.height > kMaxClientSide ||
      std::int64_t{size.width} * size.height > kMaxClientPixels) {
    return "client area too large (at most " + std::to_string(kMaxClientSide) + " a side and " +
           std::to_string(kMaxClientPixels) + " pixels)";
  }
  return std::nullopt;
}

ArgsResult ParseArgs(const std::vector<std::string>& args) {
  ArgsResult result;
  // std::less<> allows lookups with the const char* names below without building strings.
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-", anything not starting with a dash, and every argument after "--" is a file, so a file
    // named "-x" can follow "--".
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help returns at once, so arguments after it are not examined.
    if (arg == "--help" || arg == "-h") {
      result.options.help = true;
      return result;
    }
    // "--do=next" gives the name "--do"; without '=', find returns npos and the name is the whole
    // argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (!TakesValue(name)) {
      result.error = "unknown option '" + name + "'";
      return result;
    }
    // A repeat is refused before its value is read, so "--png a --png b" fails on the second one.
    if (!seen.insert(name).second) {
      result.error = name + " given more than once";
      return result;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even when it starts with a dash, so "--png
      // --state" writes to a file named "--state".
      value = args[++i];
    } else {
      result.error = name + " needs a value";
      return result;
    }
    if (std::string problem = ApplyOption(name, value, result.options); !problem.empty()) {
      result.error = std::move(problem);
      return result;
    }
  }
  // Combinations are checked only after all options are seen, because the options may come in any
  // order.
  if (result.options.thumbnail) {
    for (const char* other : {"--client", "--bars", "--do", "--state"}) {
      if (seen.contains(other)) {
        result.error = std::string(other) + " cannot be used with --thumbnail";
        return result;
      }
    }
    if (!result.options.pngPath) {
      result.error = "--thumbnail needs --png";
      return result;
    }
  }
  // --pages only selects export pages, so without --export it is an error rather than being
  // ignored.
  if (seen.contains("--export")) {
    for (const char* other : {"--client", "--bars", "--state", "--png", "--thumbnail"}) {
      if (seen.contains(other)) {
        result.error = std::string(other) + " cannot be used with --export";
        return result;
      }
    }
  } else if (seen.contains("--pages")) {
    result.error = "--pages needs --export";
    return result;
  }
  // The file checks come last; with two or more files, the first two are named in the error.
  if (files.empty()) {
    result.error = "no FILE given";
  } else if (files.size() > 1) {
    result.error = "more than one FILE given ('" + files[0] + "', '" + files[1] + "')";
  } else if (files[0].empty()) {
    result.error = "FILE is empty";
  } else {
    result.options.file = files[0];
  }
  return result;
}

}  // namespace tavik::render
