// The real program, started the way a user or the desktop starts it: every row of
// the command-line table with its exit status, whether a window appeared, what
// was printed or told, the registration files, and libtiff's handlers left as
// they were. Windows open on Qt's offscreen platform; the rows without a
// display run with no display variables at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "res/resource_ids.h"
#include "res/string_table.h"
#include "shell/desktop/key_file.h"
#include "tests/app/run_program.h"
#include "tests/app/temp_home.h"
#include "tests/support/tiff_writer.h"

namespace tavik {
namespace {

using test::Display;
using test::ReadFile;
using test::RunProgram;
using test::RunResult;
using test::TempHome;
using test::WriteFile;

const std::string kProgram = TAVIK_PROGRAM;

std::string Res(unsigned id) {
  return std::string(LoadResString(id).value_or(""));
}
// A message as the start report writes it (newlines as "\n").
std::string ReportLine(unsigned id) {
  std::string out;
  for (const char c : Res(id)) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// What a start can tell the user, in a message box or, without a GUI, on
// standard error.
constexpr unsigned kStartMessages[] = {AFX_IDP_FAILED_TO_AUTO_REGISTER, AFX_IDP_UNREG_DONE,
                                       AFX_IDP_UNREG_FAILURE};

// What the user was told, in order, each as the start report writes it: the
// message boxes it caught, then the start's messages on standard error.
std::vector<std::string> Told(const RunResult& r) {
  std::vector<std::pair<std::size_t, std::string>> printed;
  for (const unsigned id : kStartMessages) {
    const std::string line = "tavikview: " + Res(id) + "\n";
    for (auto at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1)) {
      printed.emplace_back(at, ReportLine(id));
    }
  }
  std::sort(printed.begin(), printed.end());
  std::vector<std::string> told = r.Boxes();
  for (auto& line : printed) told.push_back(std::move(line.second));
  return told;
}

std::filesystem::path Entry(const TempHome& home) {
  return home.root() / "data/applications/TavikView.Document.desktop";
}
std::filesystem::path Settings(const TempHome& home) {
  return home.root() / "config/Halvorind/TavikView.conf";
}
std::optional<std::string> EntryKey(const TempHome& home, const std::string& key) {
  return KeyFile::Parse(ReadFile(Entry(home))).Get("Desktop Entry", key);
}

std::string Sample(const TempHome& home) {
  const auto path = (home.root() / "scans/three pages.tif").string();
  std::filesystem::create_directories(home.root() / "scans");
  testing::WriteTiff(path, {testing::PageSpec{}, testing::PageSpec{}, testing::PageSpec{}});
  return path;
}

// What every start has in common: the image layer, which quiets libtiff's
// process-wide handlers while the application runs, has put them back as they
// were by the end (started as often as shut down).
void ExpectLibtiffRestored(const RunResult& r) {
  EXPECT_EQ(r.Value("libtiff_restored"), "1");
}

enum class Files { kNone, kShellOnly, kFull, kRemoved };

struct Row {
  std::string name;
  std::vector<std::string> args;  // "SAMPLE" stands for the sample's path
  Display display;
  int status;
  bool window;
  Files files;
  std::string out;                 // expected standard output exactly ("*" for: anything)
  std::vector<unsigned> messages;  // string ids told the user (box or standard error)
  std::string err_contains;
};

void CheckFiles(const TempHome& home, Files files) {
  switch (files) {
    case Files::kNone:
      EXPECT_FALSE(std::filesystem::exists(home.root() / "data"));
      EXPECT_FALSE(std::filesystem::exists(home.root() / "config"));
      break;
    case Files::kShellOnly:
      ASSERT_TRUE(std::filesystem::exists(Entry(home)));
      EXPECT_EQ(EntryKey(home, "MimeType"), "image/tiff;");
      EXPECT_FALSE(EntryKey(home, "X-TavikView-ClassId").has_value());
      break;
    case Files::kFull:
      ASSERT_TRUE(std::filesystem::exists(Entry(home)));
      EXPECT_TRUE(EntryKey(home, "X-TavikView-ClassId").has_value());
      EXPECT_EQ(ReadFile(home.root() / "config/mimeapps.list"),
                "[Default Applications]\nimage/tiff=TavikView.Document.desktop;\n");
      EXPECT_TRUE(std::filesystem::exists(home.root() /
                                          "data/icons/hicolor/48x48/apps/TavikView.Document.png"));
      break;
    case Files::kRemoved:
      EXPECT_FALSE(std::filesystem::exists(Entry(home)));
      EXPECT_FALSE(std::filesystem::exists(home.root() / "config/mimeapps.list"));
      EXPECT_FALSE(std::filesystem::exists(Settings(home)));
      break;
  }
}

TEST(Startup, CommandLineTable) {
  const std::string usage_start = "Usage: tavikview ";
  const std::vector<Row> rows = {
      // No file: the document refuses to start empty; no window, nothing said.
      {"nothing", {}, Display::kOffscreen, 1, false, Files::kFull, "", {}, ""},
      {"nothing, no display", {}, Display::kNone, 1, false, Files::kFull, "", {}, ""},
      {"nothing, display gone", {}, Display::kStale, 1, false, Files::kFull, "", {}, ""},
      // A file opens in the window.
      {"file", {"SAMPLE"}, Display::kOffscreen, 0, true, Files::kFull, "", {}, ""},
      {"file after --", {"--", "SAMPLE"}, Display::kOffscreen, 0, true, Files::kFull, "", {}, ""},
      {"file, no display",
       {"SAMPLE"},
       Display::kNone,
       1,
       false,
       Files::kFull,
       "",
       {},
       "cannot open a window"},
      // Servers: the factory runs, every request fails, the run ends at once.
      {"embedding", {"/Embedding"}, Display::kOffscreen, 0, false, Files::kShellOnly, "", {}, ""},
      {"automation", {"-Automation"}, Display::kOffscreen, 0, false, Files::kShellOnly, "", {}, ""},
      {"embedding, no display",
       {"-Embedding"},
       Display::kNone,
       0,
       false,
       Files::kShellOnly,
       "",
       {},
       ""},
      {"automation, no display",
       {"/automation"},
       Display::kNone,
       0,
       false,
       Files::kShellOnly,
       "",
       {},
       ""},
      // Registration.
      {"register", {"/Register"}, Display::kOffscreen, 0, false, Files::kFull, "", {}, ""},
      {"regserver per user",
       {"-RegserverPerUser"},
       Display::kOffscreen,
       0,
       false,
       Files::kFull,
       "",
       {},
       ""},
      {"register, no display", {"-Register"}, Display::kNone, 0, false, Files::kFull, "", {}, ""},
      {"unregister",
       {"/Unregister"},
       Display::kOffscreen,
       0,
       false,
       Files::kRemoved,
       "",
       {AFX_IDP_UNREG_DONE},
       ""},
      {"unregserver, no display",
       {"-Unregserver"},
       Display::kNone,
       0,
       false,
       Files::kRemoved,
       "",
       {AFX_IDP_UNREG_DONE},
       ""},
      // Printing shows no window, with or without a display; here no print
      // server answers, so there is no printer and the run says so.
      {"print",
       {"/p", "SAMPLE"},
       Display::kOffscreen,
       1,
       false,
       Files::kFull,
       "",
       {},
       "no default printer is set"},
      {"print to",
       {"/pt", "SAMPLE", "Printer"},
       Display::kOffscreen,
       1,
       false,
       Files::kFull,
       "",
       {},
       "no printer named 'Printer' is known"},
      {"print, no display",
       {"-p", "SAMPLE"},
       Display::kNone,
       1,
       false,
       Files::kFull,
       "",
       {},
       "no default printer is set"},
      // dde typed by hand: nothing can arrive, the run ends.
      {"dde", {"/dde"}, Display::kOffscreen, 0, false, Files::kFull, "", {}, ""},
      {"ddenoshow, no display", {"-ddenoshow"}, Display::kNone, 0, false, Files::kFull, "", {}, ""},
      // The Linux options print and end, writing nothing.
      {"help", {"--help"}, Display::kNone, 0, false, Files::kNone, "*", {}, ""},
      {"version",
       {"--version"},
       Display::kNone,
       0,
       false,
       Files::kNone,
       "TavikView 1.0.0.2\n",
       {},
       ""},
      {"unknown option",
       {"-bogus", "SAMPLE"},
       Display::kNone,
       2,
       false,
       Files::kNone,
       "",
       {},
       "unknown option '-bogus'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempHome home;
    std::vector<std::string> args = row.args;
    for (std::string& a : args) {
      if (a == "SAMPLE") a = Sample(home);
    }
    if (row.files == Files::kRemoved) {
      // Something to remove: an earlier registration and settings.
      ASSERT_EQ(RunProgram(kProgram, {"-Register"}, home.root(), Display::kNone).status, 0);
      WriteFile(Settings(home), "[General]\n");
    }
    const RunResult r = RunProgram(kProgram, args, home.root(), row.display);
    EXPECT_EQ(r.status, row.status) << r.err;
    EXPECT_EQ(r.Value("windows_shown") != "0", row.window);
    EXPECT_EQ(r.Value("windows_shown").empty(), false) << "no start report";
    if (row.out == "*") {
      EXPECT_EQ(r.out.rfind(usage_start, 0), 0u) << r.out;
    } else {
      EXPECT_EQ(r.out, row.out);
    }
    std::vector<std::string> expected_messages;
    for (const unsigned id : row.messages) expected_messages.push_back(ReportLine(id));
    EXPECT_EQ(Told(r), expected_messages);
    if (!row.err_contains.empty()) {
      EXPECT_NE(r.err.find(row.err_contains), std::string::npos) << r.err;
    } else if (row.display != Display::kOffscreen) {
      // Without a display, what the user is told goes to standard error, and
      // nothing else does. (Qt's offscreen platform has warnings of its own.)
      std::string told;
      for (const unsigned id : row.messages) told += "tavikview: " + Res(id) + "\n";
      EXPECT_EQ(r.err, told);
    }
    ExpectLibtiffRestored(r);
    CheckFiles(home, row.files);
  }
}

TEST(Startup, AFileThatCannotBeShownStillOpensTheWindowAndSaysWhy) {
  TempHome home;
  const std::string missing = (home.root() / "no such scan.tif").string();
  const RunResult r = RunProgram(kProgram, {missing}, home.root(), Display::kOffscreen);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Value("main_window"), "1");
  ASSERT_EQ(r.Boxes().size(), 1u);
  EXPECT_NE(r.Boxes()[0].find(missing), std::string::npos);
  // No TIFF was read, so the image layer alone has quieted libtiff.
  EXPECT_EQ(r.Value("libtiff_quiet"), "1");
  ExpectLibtiffRestored(r);
}

// The desktop matches the window to the installed entry by its desktop file
// name; beside that entry, when it runs this very program, the registration
// adds no second entry offering the program for TIFF files.
TEST(Startup, TheWindowCarriesTheInstalledEntrysNameAndNoSecondEntryIsOffered) {
  TempHome home;
  WriteFile(home.root() / "system/applications/com.halvorind.TavikView.desktop",
            "[Desktop Entry]\nType=Application\nName=Tavik View\nExec=\"" + kProgram +
                "\" %f\nMimeType=image/tiff;\n");
  const RunResult r = RunProgram(kProgram, {Sample(home)}, home.root(), Display::kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Value("desktop_file_name"), "com.halvorind.TavikView");
  ASSERT_TRUE(std::filesystem::exists(Entry(home)));
  EXPECT_FALSE(EntryKey(home, "MimeType").has_value());
  EXPECT_TRUE(EntryKey(home, "X-TavikView-ClassId").has_value());
  EXPECT_EQ(ReadFile(home.root() / "config/mimeapps.list"),
            "[Default Applications]\nimage/tiff=com.halvorind.TavikView.desktop;\n");
}

TEST(Startup, AnOpenStartWritesNoSettings) {
  TempHome home;
  const RunResult r = RunProgram(kProgram, {Sample(home)}, home.root(), Display::kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Value("main_window"), "1");
  EXPECT_EQ(r.Value("accepts_drops"), "1");
  // No recent-file list, nor anything else, is kept between runs.
  EXPECT_FALSE(std::filesystem::exists(Settings(home)));
}

// A copy of the program as `folder`/`name`.
std::filesystem::path CopyProgram(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  const auto copy = folder / name;
  std::filesystem::copy_file(kProgram, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  return copy;
}

TEST(Startup, RegistersTheProgramWhereverItLies) {
  TempHome home;
  // A copy of the program in a folder whose name a shell would misread.
  const auto copy = CopyProgram(home.root() / "my \"apps\" $HOME `x` \\ 100%", "tavik view");

  const RunResult r = RunProgram(copy.string(), {"-Register"}, home.root(), Display::kNone);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto exec = EntryKey(home, "Exec");
  ASSERT_TRUE(exec.has_value());
  // The quoting itself is checked argument by argument in the registration
  // tests; here, that the path written is this copy's.
  EXPECT_NE(exec->find("tavik view\" %f"), std::string::npos) << *exec;
  EXPECT_NE(exec->find("my \\\\\"apps\\\\\" \\\\$HOME \\\\`x\\\\` \\\\\\\\ 100%%"),
            std::string::npos)
      << *exec;
}

// Printing is a module loaded beside the program or from the installed module
// folder. A copy of the program with no loadable module there says so in one
// line and ends with status 1, whether the module is missing or no library.
TEST(Startup, PrintingWithoutItsModuleSaysSoAndFails) {
  const std::string unavailable =
      "tavikview: Printing is not available: the print module tavik-print.so cannot be loaded (";
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "not a library" : "missing");
    TempHome home;
    const auto copy = CopyProgram(home.root() / "bin", "tavikview");
    if (broken) WriteFile(copy.parent_path() / "tavik-print.so", "not a shared library");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/p", Sample(home)}, {"/pt", Sample(home), "Printer"}}) {
      SCOPED_TRACE(args[0]);
      const RunResult r = RunProgram(copy.string(), args, home.root(), Display::kNone);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.Value("windows_shown"), "0");
      ASSERT_EQ(r.err.rfind(unavailable, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_NE(r.err.find(broken ? "/bin/tavik-print.so: " : "not found)", unavailable.size()),
                std::string::npos)
          << r.err;
      ExpectLibtiffRestored(r);
    }
  }
}

// What could not be written, and where, in one message; the rest is written.
TEST(Startup, RegistrationThatCannotBeWrittenIsReported) {
  TempHome home;
  WriteFile(home.root() / "data", "a file where the data folder belongs");
  const RunResult r = RunProgram(kProgram, {"-Register"}, home.root(), Display::kNone);
  EXPECT_EQ(r.status, 1);
  const std::string header = "tavikview: " + Res(AFX_IDP_FAILED_TO_AUTO_REGISTER) + "\n";
  ASSERT_EQ(r.err.rfind(header, 0), 0u) << r.err;
  // Each file or folder on a line of its own, in the system's words.
  const std::string entryFolder = (home.root() / "data/applications").string();
  EXPECT_NE(r.err.find("tavikview: " + entryFolder + ": cannot create folder: Not a directory\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("REGEDIT"), std::string::npos);
  ExpectLibtiffRestored(r);

  // An ordinary start says the same, in one box over the main window, and goes
  // on to open the file.
  const RunResult open = RunProgram(kProgram, {Sample(home)}, home.root(), Display::kOffscreen);
  EXPECT_EQ(open.status, 0);
  EXPECT_EQ(open.Value("main_window"), "1");
  ASSERT_EQ(open.Boxes().size(), 1u);
  EXPECT_EQ(open.Boxes()[0].rfind(ReportLine(AFX_IDP_FAILED_TO_AUTO_REGISTER), 0), 0u);
  EXPECT_NE(open.Boxes()[0].find(entryFolder), std::string::npos) << open.Boxes()[0];
  EXPECT_EQ(open.Value("message_owner"), "main_window");
}

// A registration that fails in part writes the rest: with the icons' folder
// blocked, the entry, its object-server keys and the default are still written.
TEST(Startup, RegistrationWritesWhatItCan) {
  TempHome home;
  WriteFile(home.root() / "data/icons", "a file where the icons' folder belongs");
  const RunResult r = RunProgram(kProgram, {"-Register"}, home.root(), Display::kNone);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find((home.root() / "data/icons/hicolor/48x48/apps").string()), std::string::npos)
      << r.err;
  ASSERT_TRUE(std::filesystem::exists(Entry(home)));
  EXPECT_TRUE(EntryKey(home, "X-TavikView-ClassId").has_value());
  EXPECT_EQ(ReadFile(home.root() / "config/mimeapps.list"),
            "[Default Applications]\nimage/tiff=TavikView.Document.desktop;\n");
}

TEST(Startup, UnregisterLeavesOthersAlone) {
  TempHome home;
  WriteFile(home.root() / "config/mimeapps.list",
            "[Default Applications]\nimage/tiff=gimp.desktop;\n");
  WriteFile(home.root() / "data/applications/gimp.desktop", "[Desktop Entry]\nName=GIMP\n");
  WriteFile(home.root() / "config/Halvorind/Other.conf", "[General]\n");
  const auto before = home.Files();
  ASSERT_EQ(RunProgram(kProgram, {"-Register"}, home.root(), Display::kNone).status, 0);
  EXPECT_EQ(ReadFile(home.root() / "config/mimeapps.list"),
            "[Default Applications]\nimage/tiff=gimp.desktop;\n");
  WriteFile(Settings(home), "[General]\n");
  const RunResult r = RunProgram(kProgram, {"-Unregister"}, home.root(), Display::kNone);
  EXPECT_EQ(r.status, 0) << r.err;
  auto after = home.Files();
  // The run's own report and output live in the home too; they are not ours to compare.
  std::erase_if(after, [](const auto& f) { return f.first.rfind("io/", 0) == 0; });
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tavik
