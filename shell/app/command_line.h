// The start-up command line: which shell command the user asked for, and the file.
//
// The switch words are the classic ones (Embedding, Automation, Register, ...),
// adapted to Linux file names: every absolute path begins with "/", so "/" only
// introduces a switch when the rest is a switch word and no file of that name
// exists. "-" (or "--") always introduces a switch; a lone "--" ends the switches.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// What the start-up is asked to do, in the order the framework knows them.
enum class ShellCommand {
  kFileNew,        // no file: the document is asked to start empty
  kFileOpen,       // open `file_name`
  kFilePrint,      // /p: print every page of `file_name` on the default printer, no window
  kFilePrintTo,    // /pt: as /p, on `printer_name` (the default printer when not given)
  kFileDde,        // /dde: wait for a dynamic-data-exchange request
  kFileDdeNoShow,  // /ddenoshow: as /dde, without showing a window
  kAppRegister,    // /Register, /Regserver
  kAppUnregister,  // /Unregister, /Unregserver
  kHelp,           // -h, --help: print the usage
  kVersion,        // --version: print the version
  kUsageError,     // an unknown switch or a missing argument; `error` says which
};

class CCommandLineInfo {
 public:
  ShellCommand shell_command = ShellCommand::kFileNew;
  std::string file_name;                             // the first parameter that is not a switch
  std::string printer_name, driver_name, port_name;  // /pt's optional extras
  bool run_embedded = false;                         // Embedding
  bool run_automated = false;                        // Automation
  bool register_per_user = false;  // a Register/Unregister word ended in "PerUser"
  std::string error;               // one line for kUsageError

  // True when the command shows no window at any point of its run.
  bool IsWindowless() const;
};

// Tells whether a file system entry of that name exists. The parser asks only
// about parameters that look like "/" switches.
using FileExistsFn = std::function<bool(const std::string&)>;
bool FileExistsOnDisk(const std::string& path);

// Parses the parameters after the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args,
                                  const FileExistsFn& file_exists = FileExistsOnDisk);
CCommandLineInfo ParseCommandLine(int argc, const char* const* argv,
                                  const FileExistsFn& file_exists = FileExistsOnDisk);

// The short usage that -h/--help prints, for the program named `program`.
std::string UsageText(std::string_view program);
// "TavikView 1.0.0.2".
std::string VersionText();

}  // namespace tavik
