/*
 * Turns the start-up arguments into one CCommandLineInfo. ParseCommandLine reads the arguments in
 * order. A '-' word goes to DashOnlySwitch and then FrameworkSwitch, a '/' word goes to
 * FrameworkSwitch and then the file_exists callback, and anything else becomes the file or an
 * extra for /pt. After the loop, a request for help or the version replaces everything else. An
 * unknown dash word, or a print with no file, replaces the whole result with kUsageError. The argv
 * overload drops the program name and hands the rest to the vector overload.
 */
#include "shell/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef TAVIK_VERSION_STRING
#error "TAVIK_VERSION_STRING must come from the build (the project version)"
#endif

namespace tavik {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char, so bytes above 127 never reach tolower as negative values;
  // only ASCII letters change.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// One recognised switch word.
struct Switch {
  enum Kind { kCommand, kEmbedding, kAutomation } kind = kCommand;
  ShellCommand command = ShellCommand::kFileNew;
  bool per_user = false;
};

// The words that both "/" and "-" may introduce.
std::optional<Switch> FrameworkSwitch(std::string_view word) {
  std::string w = Lower(word);
  bool per_user = false;
  for (std::string_view base : {"register", "regserver", "unregister", "unregserver"}) {
    // The length test ties the suffix to this exact base: "registerperuser" is 8 + 7 = 15
    // characters. "regserverperuser" (16) skips base "register" and matches "regserver".
    if (w.size() == base.size() + 7 && w.starts_with(base) && EndsWith(w, "peruser")) {
      // Cuts "peruser" off, so the comparisons below see the bare word and per_user carries the
      // suffix.
      w.resize(base.size());
      per_user = true;
      break;
    }
  }
  // The fields left out keep their defaults (kFileNew, not per user); for these kinds only `kind`
  // is read.
  if (w == "embedding") return Switch{Switch::kEmbedding};
  if (w == "automation") return Switch{Switch::kAutomation};
  if (w == "register" || w == "regserver")
    return Switch{Switch::kCommand, ShellCommand::kAppRegister, per_user};
  if (w == "unregister" || w == "unregserver")
    return Switch{Switch::kCommand, ShellCommand::kAppUnregister, per_user};
  if (per_user) return std::nullopt;  // "PerUser" only extends the four words above
  if (w == "p") return Switch{Switch::kCommand, ShellCommand::kFilePrint};
  if (w == "pt") return Switch{Switch::kCommand, ShellCommand::kFilePrintTo};
  if (w == "dde") return Switch{Switch::kCommand, ShellCommand::kFileDde};
  if (w == "ddenoshow") return Switch{Switch::kCommand, ShellCommand::kFileDdeNoShow};
  return std::nullopt;
}

// The words only "-" introduces: the usual Linux options.
std::optional<ShellCommand> DashOnlySwitch(std::string_view word) {
  const std::string w = Lower(word);
  // The word is lowered first, so "-H" and "--HELP" are accepted too.
  if (w == "h" || w == "help") return ShellCommand::kHelp;
  if (w == "version") return ShellCommand::kVersion;
  return std::nullopt;
}

}  // namespace

bool CCommandLineInfo::IsWindowless() const {
  // Only a plain file open shows a window. Every other command, kFileNew included, counts as
  // windowless, and Embedding or Automation makes even an open windowless.
  switch (shell_command) {
    case ShellCommand::kFileOpen:
      return run_embedded || run_automated;
    default:
      return true;
  }
}

bool FileExistsOnDisk(const std::string& path) {
  // With the error_code overload, a path that cannot be examined yields no exception and counts as
  // absent.
  std::error_code ec;
  // symlink_status: a dangling link named "/Register" is still a file of that name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args,
                                  const FileExistsFn& file_exists) {
  CCommandLineInfo info;
  bool switches_ended = false;
  // Help and version are only noted here, so the remaining arguments are still checked, and an
  // unknown option later still ends in a usage error.
  bool help = false;
  bool version = false;
  std::string print_switch;  // the /p or /pt as typed, for the error message

  // A fresh object replaces `info`, so no file or flag from earlier arguments stays in the error
  // result.
  auto usage_error = [&info](std::string message) {
    CCommandLineInfo failed;
    failed.shell_command = ShellCommand::kUsageError;
    failed.error = std::move(message);
    info = std::move(failed);
  };

  for (const std::string& arg : args) {
    std::optional<Switch> sw;
    // Only the first "--" ends the switches; a second "--" after it is taken as a parameter.
    if (!switches_ended && arg == "--") {
      switches_ended = true;
      continue;
    }
    // A lone "-" is too short and falls through as a parameter.
    if (!switches_ended && arg.size() > 1 && arg[0] == '-') {
      // One or two dashes are stripped, so "-p", "--p", "-Register" and "--register" all reach
      // FrameworkSwitch as the same word.
      const std::string_view word =
          std::string_view(arg).substr(arg.size() > 2 && arg[1] == '-' ? 2 : 1);
      if (auto dash_only = DashOnlySwitch(word)) {
        (*dash_only == ShellCommand::kHelp ? help : version) = true;
        continue;
      }
      sw = FrameworkSwitch(word);
      if (!sw) {
        // The message quotes the argument as typed, for example "unknown option '--bogus'".
        usage_error("unknown option '" + arg + "'");
        return info;
      }
    } else if (!switches_ended && arg.size() > 1 && arg[0] == '/') {
      // An absolute path unless it is exactly a switch word and names no file.
      sw = FrameworkSwitch(std::string_view(arg).substr(1));
      // For example, "/p" is the print switch unless a file named "/p" exists, in which case it
      // becomes the file name. The callback is only asked when the word is a switch.
      if (sw && file_exists(arg)) sw.reset();
    }

    // Command switches overwrite one another, so the last one wins: "-p -Register x.tif" ends as
    // kAppRegister.
    if (sw) {
      switch (sw->kind) {
        case Switch::kEmbedding:
          info.run_embedded = true;
          break;
        case Switch::kAutomation:
          info.run_automated = true;
          break;
        case Switch::kCommand:
          info.shell_command = sw->command;
          // The PerUser flag is sticky: once any PerUser word is seen it stays set.
          info.register_per_user = info.register_per_user || sw->per_user;
          if (sw->command == ShellCommand::kFilePrint ||
              sw->command == ShellCommand::kFilePrintTo) {
            // The switch as typed ("-p", "/pt", "--pt") is kept for the missing-file message.
            print_switch = arg;
          }
          break;
      }
      continue;
    }

    // A parameter: the first is the file; /pt takes up to three more.
    if (info.file_name.empty()) {
      // An empty argument leaves file_name empty, so the next parameter takes its place.
      info.file_name = arg;
    } else if (info.shell_command == ShellCommand::kFilePrintTo) {
      // The first empty field of the three takes the argument, in order; a fourth extra is
      // dropped. An extra counts only once /pt has been seen: in "x.tif PRN -pt", PRN is ignored.
      for (std::string* field : {&info.printer_name, &info.driver_name, &info.port_name}) {
        if (field->empty()) {
          *field = arg;
          break;
        }
      }
    }
  }

  // A fresh result drops any file and command; help wins when both are asked for.
  if (help || version) {
    CCommandLineInfo asked;
    asked.shell_command = help ? ShellCommand::kHelp : ShellCommand::kVersion;
    return asked;
  }
  const bool prints = info.shell_command == ShellCommand::kFilePrint ||
                      info.shell_command == ShellCommand::kFilePrintTo;
  // For example, "-pt" alone fails with "option '-pt' needs a file".
  if (prints && info.file_name.empty()) {
    usage_error("option '" + print_switch + "' needs a file");
    return info;
  }
  // A file with no command switch becomes an open; commands such as register keep their kind and
  // carry the file along.
  if (info.shell_command == ShellCommand::kFileNew && !info.file_name.empty()) {
    info.shell_command = ShellCommand::kFileOpen;
  }
  return info;
}

CCommandLineInfo ParseCommandLine(int argc, const char* const* argv,
                                  const FileExistsFn& file_exists) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program name; an argc of 0 or 1 gives no arguments and so kFileNew.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args, file_exists);
}

std::string UsageText(std::string_view program) {
  // Copied into a std::string because std::string has no operator+ for a string_view operand.
  std::string p(program);
  return "Usage: " + p + " [OPTION] FILE\n" +
         "Show the pages of a TIFF image, one at a time.\n"
         "\n"
         "  -h, --help        print this help and end\n"
         "      --version     print the version and end\n"
         "  -p FILE           print every page of FILE on the default printer and end\n"
         "  -pt FILE PRINTER  print every page of FILE on PRINTER (a CUPS queue) and end\n"
         "  -Register         add TavikView to the desktop's applications and end\n"
         "  -Unregister       remove what -Register added, and the settings, and end\n"
         "  --                end of options: what follows is a file name\n"
         "\n"
         "Switches may also be written with \"/\" (/Register) when no file of that name exists.\n";
}

std::string VersionText() {
  // The version comes from the build define; the #error at the top stops a build that lacks it.
  return std::string("TavikView ") + TAVIK_VERSION_STRING;
}

}  // namespace tavik
