// The start-up command line, row by row: switches with "-" and "/", absolute paths
// that look like switches, "--", and the errors.
#include "shell/app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "res/version_info.h"

namespace tavik {
namespace {

using SC = ShellCommand;

// One expected parse: the arguments after the program name, then the shell command and file they
// must give, then the three flags in declaration order. The flags default to false, so most rows
// give only three fields, and a per-user row gives all three flags.
struct Row {
  std::vector<std::string> args;
  SC command;
  std::string file;
  bool embedded = false;
  bool automated = false;
  bool per_user = false;
};

// Files that exist for the purpose of these tests.
const std::set<std::string> kExisting = {"/Register", "/p"};

// Stands in for the disk check. A name counts as an existing file only when kExisting holds it
// exactly, case included, so every row gives the same result on any machine.
bool FakeExists(const std::string& path) {
  return kExisting.count(path) != 0;
}

// Brackets each argument so a failing row's trace shows spaces and empty words, e.g. {"a b", ""}
// gives "[a b][]".
std::string Describe(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += "[" + a + "]";
  return out;
}

// Every row is parsed with FakeExists and must leave no error. As a trace, {"/Register"} opens a
// file because kExisting holds that exact name, while {"/register"} differs in case, is not found,
// and so registers.
TEST(CommandLine, TableOfStarts) {
  const std::vector<Row> rows = {
      {{}, SC::kFileNew, ""},
      {{"scan.tif"}, SC::kFileOpen, "scan.tif"},
      {{"/home/me/scan.tif"}, SC::kFileOpen, "/home/me/scan.tif"},
      {{"/home/me/Register"}, SC::kFileOpen, "/home/me/Register"},
      {{"/tmp"}, SC::kFileOpen, "/tmp"},
      {{"/Unknown"}, SC::kFileOpen, "/Unknown"},
      {{"-"}, SC::kFileOpen, "-"},
      {{"a.tif", "b.tif"}, SC::kFileOpen, "a.tif"},
      // "/" switches, case-insensitive, with and without PerUser.
      {{"/Register"}, SC::kFileOpen, "/Register"},  // a file of that name exists
      {{"/register"}, SC::kAppRegister, ""},
      {{"/REGSERVER"}, SC::kAppRegister, ""},
      {{"/RegisterPerUser"}, SC::kAppRegister, "", false, false, true},
      {{"/RegserverPerUser"}, SC::kAppRegister, "", false, false, true},
      {{"/Unregister"}, SC::kAppUnregister, ""},
      {{"/unregserver"}, SC::kAppUnregister, ""},
      {{"/UnregisterPerUser"}, SC::kAppUnregister, "", false, false, true},
      {{"/UnregserverPERUSER"}, SC::kAppUnregister, "", false, false, true},
      {{"/Embedding"}, SC::kFileNew, "", true},
      {{"/Automation"}, SC::kFileNew, "", false, true},
      {{"/embedding", "x.tif"}, SC::kFileOpen, "x.tif", true},
      {{"/dde"}, SC::kFileDde, ""},
      {{"/DdeNoShow"}, SC::kFileDdeNoShow, ""},
      {{"/pt", "x.tif"}, SC::kFilePrintTo, "x.tif"},
      {{"/P", "x.tif"}, SC::kFilePrint, "x.tif"},
      {{"/p"}, SC::kFileOpen, "/p"},  // a file named /p exists
      {{"/ptPerUser"}, SC::kFileOpen, "/ptPerUser"},
      {{"/EmbeddingX"}, SC::kFileOpen, "/EmbeddingX"},
      // "-" switches never depend on the file system.
      {{"-Register"}, SC::kAppRegister, ""},
      {{"--register"}, SC::kAppRegister, ""},
      {{"-Unregister", "x.tif"}, SC::kAppUnregister, "x.tif"},
      {{"-Embedding"}, SC::kFileNew, "", true},
      {{"--automation"}, SC::kFileNew, "", false, true},
      {{"-p", "/home/me/a.tif"}, SC::kFilePrint, "/home/me/a.tif"},
      // "--" ends the switches.
      {{"--", "-Register"}, SC::kFileOpen, "-Register"},
      {{"--", "/Register"}, SC::kFileOpen, "/Register"},
      {{"--", "--"}, SC::kFileOpen, "--"},
      {{"--", "--help"}, SC::kFileOpen, "--help"},
      // Help and version win over everything else and carry nothing.
      {{"-h"}, SC::kHelp, ""},
      {{"--help", "x.tif"}, SC::kHelp, ""},
      {{"x.tif", "--version"}, SC::kVersion, ""},
      {{"--version", "-h"}, SC::kHelp, ""},
      {{"-Embedding", "--version"}, SC::kVersion, ""},
  };
  // SCOPED_TRACE tags each EXPECT below with the row's arguments, since all rows share one test
  // name.
  for (const Row& row : rows) {
    SCOPED_TRACE(Describe(row.args));
    const CCommandLineInfo info = ParseCommandLine(row.args, FakeExists);
    EXPECT_EQ(info.shell_command, row.command);
    EXPECT_EQ(info.file_name, row.file);
    EXPECT_EQ(info.run_embedded, row.embedded);
    EXPECT_EQ(info.run_automated, row.automated);
    EXPECT_EQ(info.register_per_user, row.per_user);
    EXPECT_TRUE(info.error.empty()) << info.error;
  }
}

// Each bad word must give kUsageError with the word quoted in single quotes inside the message,
// and must leave no file name.
TEST(CommandLine, UsageErrorsNameTheParameter) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
      {{"-x"}, "'-x'"},
      {{"--verbose", "a.tif"}, "'--verbose'"},
      {{"-RegisterPerUserX"}, "'-RegisterPerUserX'"},
      {{"-ddePerUser"}, "'-ddePerUser'"},
      {{"/p"}, "'/p'"},  // no file named /p here: a print switch without its file
      {{"-pt"}, "'-pt'"},
  };
  for (const auto& [args, named] : rows) {
    SCOPED_TRACE(Describe(args));
    // The check answers no for every path, so a "/" word that names a switch is always read as
    // one; "/p" is therefore a print switch missing its file.
    const CCommandLineInfo info = ParseCommandLine(args, [](const std::string&) { return false; });
    EXPECT_EQ(info.shell_command, SC::kUsageError);
    EXPECT_NE(info.error.find(named), std::string::npos) << info.error;
    EXPECT_TRUE(info.file_name.empty());
  }
}

// After the file, /pt reads the next three words as printer, driver and port, in that order; the
// trailing "extra" changes none of them.
TEST(CommandLine, PrintToTakesPrinterDriverAndPort) {
  const CCommandLineInfo info =
      ParseCommandLine({"/pt", "a.tif", "Printer 1", "drv", "lpt", "extra"}, FakeExists);
  EXPECT_EQ(info.shell_command, SC::kFilePrintTo);
  EXPECT_EQ(info.file_name, "a.tif");
  EXPECT_EQ(info.printer_name, "Printer 1");
  EXPECT_EQ(info.driver_name, "drv");
  EXPECT_EQ(info.port_name, "lpt");
}

// The callback records each path it is asked about. "/home/a.tif" and "/Nope" name no switch, and
// "-Unregister" and "b.tif" lack the "/", so only "/Register" reaches the file system.
TEST(CommandLine, AsksTheFileSystemOnlyAboutSlashSwitchWords) {
  std::vector<std::string> asked;
  ParseCommandLine({"/home/a.tif", "/Register", "-Unregister", "b.tif", "/Nope"},
                   [&asked](const std::string& p) {
                     asked.push_back(p);
                     return false;
                   });
  EXPECT_EQ(asked, std::vector<std::string>{"/Register"});
}

TEST(CommandLine, RealFileSystemDecidesForSlashWords) {
  // "/" is a directory on every Linux system; "/Register" is not expected to exist.
  EXPECT_TRUE(FileExistsOnDisk("/"));
  // The row is checked only when no such file exists, so a machine that has one skips it instead
  // of failing.
  if (!FileExistsOnDisk("/Register")) {
    EXPECT_EQ(ParseCommandLine({"/Register"}).shell_command, SC::kAppRegister);
  }
}

// In these rows only a plain file open gives false. New with no arguments, printing, help,
// version, register, embedding even with a file, DDE and a usage error all give true.
TEST(CommandLine, WindowlessCommands) {
  const std::vector<std::pair<std::vector<std::string>, bool>> rows = {
      {{}, true},
      {{"a.tif"}, false},
      {{"/p", "a.tif"}, false},  // a file named /p exists: it is opened
      {{"/pt", "a.tif"}, true},
      {{"-p", "a.tif"}, true},
      {{"-h"}, true},
      {{"--version"}, true},
      {{"-Register"}, true},
      {{"-Unregister"}, true},
      {{"-Embedding"}, true},
      {{"-Automation"}, true},
      {{"-Embedding", "a.tif"}, true},
      {{"-dde"}, true},
      {{"-x"}, true},
  };
  for (const auto& [args, windowless] : rows) {
    SCOPED_TRACE(Describe(args));
    EXPECT_EQ(ParseCommandLine(args, FakeExists).IsWindowless(), windowless);
  }
}

// Comparing with both the literal and kProductVersion ties the text to the version record.
// rfind(..., 0) == 0 is a prefix test on the usage text.
TEST(CommandLine, VersionAndUsageTexts) {
  EXPECT_EQ(VersionText(), "TavikView 1.0.0.2");
  // The build's version and the version record are one and the same.
  EXPECT_EQ(VersionText(), "TavikView " + std::string(kProductVersion));
  const std::string usage = UsageText("tavikview");
  EXPECT_EQ(usage.rfind("Usage: tavikview ", 0), 0u);
  EXPECT_NE(usage.find("--help"), std::string::npos);
  EXPECT_NE(usage.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace tavik
