// The desktop registration in a temporary home: the files it writes, what it leaves
// alone, and that unregistering removes exactly what registering wrote.
#include "shell/desktop/registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/desktop/desktop_entry.h"
#include "shell/desktop/key_file.h"
#include "tests/app/temp_home.h"

namespace tavik {
namespace {

using test::ReadFile;
using test::TempHome;
using test::WriteFile;

// Seven newline-separated fields in the order DocTemplateStrings::Parse reads them: title, an
// empty document name, new-file name, filter name, extension, type id, type name.
const char kTemplate[] =
    "Tavik View\n\nTavikView\nTavikView Files (*.tif)\n.tif\nTavikView.Document\n"
    "TavikView.Document";
// Passed to UpdateRegistry and expected back verbatim in the entry's class-id key.
const char kClassId[] = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
// The installed entry's file name. The last registration test writes an entry of this name under
// home.root()/system/applications.
const char kInstalledId[] = "com.halvorind.TavikView.desktop";

// Every test builds the registration the same way, over the folders of its own TempHome.
DesktopRegistration MakeRegistration(const TempHome& home) {
  return DesktopRegistration(home.homes(), DocTemplateStrings::Parse(kTemplate), "Halvorind",
                             "TavikView", kInstalledId);
}

// One fake icon per size whose bytes are "png-<size>", e.g. 48 gives "png-48", so each written
// file can be matched to its size.
std::vector<IconImage> Icons() {
  std::vector<IconImage> icons;
  for (int size : kDocumentIconSizes) icons.push_back({size, "png-" + std::to_string(size)});
  return icons;
}

// Reads an Exec value back as a desktop launcher does: the key file's escapes
// first, then the quoting rules. Nothing when the value breaks a rule.
std::optional<std::vector<std::string>> SplitExec(std::string_view raw) {
  // The key file's escapes (such as \s and \\) are undone first, and only then is the result split
  // by the quoting rules.
  const std::optional<std::string> unescaped = UnescapeKeyFileValue(raw);
  if (!unescaped) return std::nullopt;
  const std::string& value = *unescaped;
  std::vector<std::string> args;
  std::string current;
  bool in_arg = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // A space ends the current argument. in_arg is set by a quote as well, so a quoted empty
    // string "" still yields an argument.
    if (c == ' ') {
      if (in_arg) args.push_back(current);
      current.clear();
      in_arg = false;
    } else if (c == '"') {
      in_arg = true;
      for (++i;; ++i) {
        if (i == value.size()) return std::nullopt;  // unterminated quote
        if (value[i] == '"') break;
        if (value[i] == '\\') {
          if (i + 1 == value.size()) return std::nullopt;
          const char e = value[++i];
          if (e != '"' && e != '`' && e != '$' && e != '\\') return std::nullopt;
          current += e;
        } else if (value[i] == '%') {
          if (i + 1 == value.size() || value[i + 1] != '%') return std::nullopt;
          current += '%';
          ++i;
        } else if (value[i] == '`' || value[i] == '$') {
          return std::nullopt;  // must have been escaped
        } else {
          current += value[i];
        }
      }
    } else {
      // Unquoted: reserved characters are not allowed at all.
      if (std::string_view("\t\n'\\><~|&;$*?#()`").find(c) != std::string_view::npos) {
        return std::nullopt;
      }
      in_arg = true;
      current += c;
    }
  }
  if (in_arg) args.push_back(current);
  return args;
}

// ExecValueForFile's quoting must survive the key-file escapes and then SplitExec's rules, reading
// back as the exact path followed by %f. This includes tab and newline, a leading space and
// multibyte UTF-8.
TEST(DesktopExec, QuotedPathsSurviveEveryReservedCharacter) {
  const std::vector<std::string> paths = {
      "/usr/bin/tavikview",
      "/opt/My Apps/tavik view",
      "/home/o'neil/\"quoted\"/tavikview",
      "/tmp/back\\slash/$HOME/`id`/tavikview",
      "/tmp/100%/%f/tavikview",
      "/tmp/semi;colon&amp|pipe>out<in*?#~()/tavikview",
      "/tmp/tab\there/new\nline/tavikview",
      " /lead space",
      "/tmp/ünïcödé/tavikview",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto exec = ExecValueForFile(path);
    ASSERT_TRUE(exec.has_value());
    const auto args = SplitExec(*exec);
    ASSERT_TRUE(args.has_value()) << *exec;
    EXPECT_EQ(*args, (std::vector<std::string>{path, "%f"}));
  }
}

// A path that is not well-formed UTF-8 gives no Exec value at all; the final check shows valid 2-,
// 3- and 4-byte sequences are accepted.
TEST(DesktopExec, RefusesPathsThatAreNotUtf8) {
  for (const std::string& path : {std::string("/tmp/\xff/tavikview"),
                                  std::string("/tmp/\xc3/x"),          // truncated
                                  std::string("/tmp/\xc0\xaf/x"),      // overlong "/"
                                  std::string("/tmp/\xed\xa0\x80/x"),  // surrogate
                                  std::string("/tmp/\xc3")}) {
    EXPECT_FALSE(ExecValueForFile(path).has_value());
  }
  EXPECT_TRUE(IsValidUtf8("/tmp/\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"));
}

TEST(Registration, WritesEntryIconsAndDefault) {
  TempHome home;
  auto reg = MakeRegistration(home);
  // The program path holds quotes, $, a space and a backslash, so the Exec check below covers
  // escaping as well as the key names.
  const std::string exe = "/opt/Tavik \"Beta\" $1/bin/tavik\\view";
  std::string error;
  ASSERT_TRUE(reg.RegisterShellFileTypes(exe, Icons(), &error)) << error;

  // The entry is named after the template's type id, in data_home/applications.
  EXPECT_EQ(reg.DesktopEntryPath(), home.root() / "data/applications/TavikView.Document.desktop");
  const KeyFile entry = KeyFile::Parse(ReadFile(reg.DesktopEntryPath()));
  const std::string g = "Desktop Entry";
  EXPECT_EQ(entry.Get(g, "Type"), "Application");
  EXPECT_EQ(entry.Get(g, "Name"), "Tavik View");
  EXPECT_EQ(entry.Get(g, "Comment"), "TavikView Files (*.tif)");
  EXPECT_EQ(entry.Get(g, "MimeType"), "image/tiff;");
  EXPECT_EQ(entry.Get(g, "Icon"), "TavikView.Document");
  ASSERT_TRUE(entry.Get(g, "Exec").has_value());
  EXPECT_EQ(SplitExec(*entry.Get(g, "Exec")), (std::vector<std::string>{exe, "%f"}));
  // Compares the key order as well as the set of keys.
  EXPECT_TRUE(entry.Keys(g) ==
              (std::vector<std::string>{"Type", "Version", "Name", "Comment", "Exec", "Icon",
                                        "MimeType", "Terminal", "NoDisplay"}));

  // One icon per size, at hicolor/<n>x<n>/apps/<type id>.png.
  for (int size : kDocumentIconSizes) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(ReadFile(home.root() / "data/icons/hicolor" / dim / "apps/TavikView.Document.png"),
              "png-" + std::to_string(size));
  }
  // With no list beforehand, the file is created holding only this default.
  EXPECT_EQ(ReadFile(home.root() / "config/mimeapps.list"),
            "[Default Applications]\nimage/tiff=TavikView.Document.desktop;\n");
  // No temporary files are left beside what was written.
  for (const auto& [name, bytes] : home.Files()) EXPECT_EQ(name.find(".tmp."), std::string::npos);
}

// Every start registers again: files that already hold what would be written are
// left as they are (no new file renamed over them), while a program that moved
// gets its entry rewritten.
TEST(Registration, ARepeatedRegistrationRewritesOnlyWhatChanged) {
  TempHome home;
  auto reg = MakeRegistration(home);
  std::string error;
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), &error)) << error;
  ASSERT_TRUE(reg.UpdateRegistry("{CLASS}", true, &error)) << error;
  const auto icon = home.root() / "data/icons/hicolor/48x48/apps/TavikView.Document.png";
  // A file left alone keeps its inode, while one replaced by a renamed new file gets a new inode.
  // A failed stat gives 0.
  auto inode = [](const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  const ino_t entryBefore = inode(reg.DesktopEntryPath());
  const ino_t iconBefore = inode(icon);

  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), &error)) << error;
  ASSERT_TRUE(reg.UpdateRegistry("{CLASS}", true, &error)) << error;
  EXPECT_EQ(inode(reg.DesktopEntryPath()), entryBefore);
  EXPECT_EQ(inode(icon), iconBefore);

  // Only the Exec value changes when the program moves, so the entry gets a new inode while the
  // icon keeps its old one.
  ASSERT_TRUE(reg.RegisterShellFileTypes("/opt/tavik/tavikview", Icons(), &error)) << error;
  EXPECT_NE(inode(reg.DesktopEntryPath()), entryBefore);
  EXPECT_EQ(inode(icon), iconBefore);
  const KeyFile entry = KeyFile::Parse(ReadFile(reg.DesktopEntryPath()));
  EXPECT_EQ(SplitExec(*entry.Get("Desktop Entry", "Exec")),
            (std::vector<std::string>{"/opt/tavik/tavikview", "%f"}));
}

TEST(Registration, EntryPassesDesktopFileValidate) {
  // Skipped rather than failed where the validator is not installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "desktop-file-validate is not installed";
  }
  TempHome home;
  auto reg = MakeRegistration(home);
  // The program path mixes spaces, quotes, $, backquotes, a backslash and a % sequence, all of
  // which the Exec value must escape to pass validation.
  ASSERT_TRUE(reg.RegisterShellFileTypes("/opt/a b/\"q\" $x `y` \\z %p", Icons(), nullptr));
  ASSERT_TRUE(reg.UpdateRegistry(kClassId, true, nullptr));
  // The path is wrapped in single quotes for the shell that std::system starts.
  const std::string command = "desktop-file-validate '" + reg.DesktopEntryPath().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(Registration, LeavesAnotherMimeDefaultAlone) {
  TempHome home;
  // The list already names another entry as the TIFF default; registering must leave the whole
  // file byte for byte, comment and second section included.
  const std::string before =
      "# mine\n[Default Applications]\nimage/png=gimp.desktop;\nimage/tiff=gimp.desktop;\n"
      "\n[Added Associations]\nimage/tiff=eog.desktop;\n";
  WriteFile(home.root() / "config/mimeapps.list", before);
  auto reg = MakeRegistration(home);
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  EXPECT_EQ(ReadFile(reg.MimeAppsPath()), before);
  // Unregistering does not touch a default that names someone else either.
  ASSERT_TRUE(reg.UnregisterShellFileTypes(nullptr));
  EXPECT_EQ(ReadFile(reg.MimeAppsPath()), before);
}

TEST(Registration, AMimeappsListThatIsALinkStaysALink) {
  TempHome home;
  WriteFile(home.root() / "dotfiles/mimeapps.list", "[Default Applications]\n");
  std::filesystem::create_directories(home.root() / "config");
  // The relative target resolves from the config folder to home/dotfiles.
  std::filesystem::create_symlink("../dotfiles/mimeapps.list",
                                  home.root() / "config/mimeapps.list");
  auto reg = MakeRegistration(home);
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(home.root() / "config/mimeapps.list"));
  // The default is written into the link's target and the link itself is kept.
  EXPECT_EQ(ReadFile(home.root() / "dotfiles/mimeapps.list"),
            "[Default Applications]\nimage/tiff=TavikView.Document.desktop;\n");
  // Unregistering takes the default out of the linked file, not the link away.
  ASSERT_TRUE(reg.UnregisterShellFileTypes(nullptr));
  EXPECT_TRUE(std::filesystem::is_symlink(home.root() / "config/mimeapps.list"));
  // The target held only the group header and our default, and after unregistering it is empty,
  // header included.
  EXPECT_EQ(ReadFile(home.root() / "dotfiles/mimeapps.list"), "");
}

// The new default goes after the existing keys of [Default Applications] but before the trailing
// comment. The other section is left untouched.
TEST(Registration, AddsDefaultBesideOtherTypesKeepingTheRest) {
  TempHome home;
  WriteFile(home.root() / "config/mimeapps.list",
            "[Added Associations]\nimage/tiff=eog.desktop;\n\n"
            "[Default Applications]\nimage/png=gimp.desktop;\n# note\n");
  auto reg = MakeRegistration(home);
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  EXPECT_EQ(ReadFile(reg.MimeAppsPath()),
            "[Added Associations]\nimage/tiff=eog.desktop;\n\n"
            "[Default Applications]\nimage/png=gimp.desktop;\n"
            "image/tiff=TavikView.Document.desktop;\n# note\n");
}

// An installed entry of the same name that runs this very program (named by
// its path, or by a bare name found on PATH) already offers it for TIFF files:
// the user's entry then names no MIME type, so "Open With" lists the program
// once, and a default written names the installed entry. An installed entry
// that runs another program (a packaged version beside a build) changes nothing.
TEST(Registration, BesideTheInstalledEntryOfThisProgramNothingIsOfferedTwice) {
  struct Case {
    const char* name;
    std::string exec;  // the installed entry's Exec; "{bin}" is the test's bin folder
    bool same;
  };
  const Case cases[] = {
      {"by path", "\"{bin}/tavikview\" %f", true},
      {"on PATH", "tavikview %f", true},
      {"another program", "\"{bin}/other\" %f", false},
      {"not on PATH", "nowhere-to-be-found %f", false},
  };
  // PATH is process-wide, so it is saved before the loop and restored after it; each case prepends
  // its own bin folder.
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const auto bin = home.root() / "bin";
    // Both programs exist and are executable. "by path" and "on PATH" then resolve to the very
    // program registered below, while "another program" resolves to a different file.
    for (const char* program : {"tavikview", "other"}) {
      WriteFile(bin / program, "#!/bin/sh\n");
      ::chmod((bin / program).c_str(), 0755);
    }
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    std::string exec = c.exec;
    // 5 is the length of "{bin}".
    if (const auto at = exec.find("{bin}"); at != std::string::npos)
      exec.replace(at, 5, bin.string());
    WriteFile(home.root() / "system/applications" / kInstalledId,
              "[Desktop Entry]\nType=Application\nName=Tavik View\nExec=" + exec +
                  "\nMimeType=image/tiff;\n");
    auto reg = MakeRegistration(home);
    std::string error;
    ASSERT_TRUE(reg.RegisterShellFileTypes((bin / "tavikview").string(), Icons(), &error)) << error;
    ASSERT_TRUE(reg.UpdateRegistry(kClassId, true, &error)) << error;
    const KeyFile entry = KeyFile::Parse(ReadFile(reg.DesktopEntryPath()));
    // A MimeType key is present exactly when the installed entry runs some other program. The
    // class-id key is written either way.
    EXPECT_EQ(entry.Get("Desktop Entry", "MimeType").has_value(), !c.same);
    EXPECT_TRUE(entry.Get("Desktop Entry", "X-TavikView-ClassId").has_value());
    EXPECT_EQ(ReadFile(reg.MimeAppsPath()),
              std::string("[Default Applications]\nimage/tiff=") +
                  (c.same ? kInstalledId : "TavikView.Document.desktop") + ";\n");
    // Unregistering takes the default it wrote away again.
    ASSERT_TRUE(reg.UnregisterShellFileTypes(&error)) << error;
    // The list held only the default written here, so unregistering removes the file itself.
    EXPECT_FALSE(std::filesystem::exists(reg.MimeAppsPath()));
  }
  ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(DesktopExec, TheProgramOfAnExecValue) {
  const struct {
    const char* raw;
    std::optional<std::string> program;
  } cases[] = {
      {"tavikview %f", "tavikview"},
      {"/usr/bin/tavikview", "/usr/bin/tavikview"},
      {"\"/opt/my apps/tavik view\" %f", "/opt/my apps/tavik view"},
      {"\"/a/\\\\\"q\\\\\" 100%%\" %f", "/a/\"q\" 100%"},
      {"\\s\\sspaced %f", "spaced"},
      {"\"/no/closing/quote %f", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ExecProgram(c.raw), c.program) << c.raw;
  // What ExecValueForFile writes reads back as the path it was given.
  const std::string path = "/home/u/my \"apps\" $HOME `x` \\ 100%/tavik view";
  // A round trip: ExecValueForFile and ExecProgram must be inverses on a path full of quoting
  // hazards.
  EXPECT_EQ(ExecProgram(*ExecValueForFile(path)), path);
}

TEST(Registration, ServerKeysAreWrittenOnlyWhenAskedAndSurviveShellRewrites) {
  TempHome home;
  auto reg = MakeRegistration(home);
  std::string error;
  // With no entry written yet, the call fails, names the missing entry file in its error, and
  // creates no file.
  EXPECT_FALSE(reg.UpdateRegistry(kClassId, true, &error));  // no entry to extend yet
  EXPECT_NE(error.find("TavikView.Document.desktop"), std::string::npos);
  EXPECT_TRUE(home.Files().empty());

  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  const std::string shell_only = ReadFile(reg.DesktopEntryPath());
  // Removing the server part from an entry that has none leaves it byte for byte.
  EXPECT_TRUE(reg.UpdateRegistry(kClassId, false, nullptr));
  EXPECT_EQ(ReadFile(reg.DesktopEntryPath()), shell_only);

  // With server keys asked for, they are added from the class id and the template's type id and
  // name.
  ASSERT_TRUE(reg.UpdateRegistry(kClassId, true, nullptr));
  const std::string full = ReadFile(reg.DesktopEntryPath());
  const KeyFile entry = KeyFile::Parse(full);
  EXPECT_EQ(entry.Get("Desktop Entry", "X-TavikView-ClassId"), kClassId);
  EXPECT_EQ(entry.Get("Desktop Entry", "X-TavikView-ProgId"), "TavikView.Document");
  EXPECT_EQ(entry.Get("Desktop Entry", "X-TavikView-TypeName"), "TavikView.Document");
  EXPECT_EQ(entry.Get("Desktop Entry", "X-TavikView-ShortTypeName"), "TavikView");
  EXPECT_EQ(entry.Get("Desktop Entry", "X-TavikView-Server"), "DocObject");

  // The next start rewrites the shell part and keeps the server part.
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  // Rewriting the shell part must carry the server keys over, so the file is identical.
  EXPECT_EQ(ReadFile(reg.DesktopEntryPath()), full);
}

TEST(Registration, UnregisterRemovesExactlyWhatWasWritten) {
  TempHome home;
  // Other programs' files, and a default list that gains ours.
  WriteFile(home.root() / "data/applications/gimp.desktop", "[Desktop Entry]\nName=GIMP\n");
  WriteFile(home.root() / "data/icons/hicolor/48x48/apps/gimp.png", "gimp icon");
  WriteFile(home.root() / "config/mimeapps.list",
            "[Default Applications]\nimage/png=gimp.desktop;\n");
  WriteFile(home.root() / "config/Halvorind/Other.conf", "[General]\nx=1\n");
  // A snapshot of every file and its contents, which must come back exactly after unregistering.
  const auto before = home.Files();

  auto reg = MakeRegistration(home);
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  ASSERT_TRUE(reg.UpdateRegistry(kClassId, true, nullptr));
  WriteFile(reg.SettingsPath(), "[Settings]\nPreviewPages=1\n");
  // mimeapps.list already existed and only gains a line, so the seven new files are the entry,
  // five icons and the settings file.
  EXPECT_EQ(home.Files().size(), before.size() + 7);  // entry, five icons, settings

  std::string error;
  EXPECT_TRUE(reg.UnregisterShellFileTypes(&error)) << error;
  EXPECT_TRUE(reg.UpdateRegistry(kClassId, false, &error)) << error;
  EXPECT_TRUE(reg.Unregister(&error)) << error;
  // Equal to the snapshot, so the default list is back to its original text as well.
  EXPECT_EQ(home.Files(), before);
  // The shared config folder stays because another file is still in it.
  EXPECT_TRUE(std::filesystem::exists(home.root() / "config/Halvorind"));  // not empty
}

TEST(Registration, UnregisterDropsOnlyOurNameFromADefaultList) {
  TempHome home;
  WriteFile(home.root() / "config/mimeapps.list",
            "[Default Applications]\nimage/tiff=TavikView.Document.desktop;eog.desktop;\n");
  auto reg = MakeRegistration(home);
  // Unregistering works without a prior registration in this run: only our name is dropped from
  // the list, and the other name stays.
  ASSERT_TRUE(reg.UnregisterShellFileTypes(nullptr));
  EXPECT_EQ(ReadFile(reg.MimeAppsPath()), "[Default Applications]\nimage/tiff=eog.desktop;\n");
}

TEST(Registration, UnregisterOfAFreshRegistrationLeavesNoFileBehind) {
  TempHome home;
  auto reg = MakeRegistration(home);
  ASSERT_TRUE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), nullptr));
  ASSERT_TRUE(reg.UpdateRegistry(kClassId, true, nullptr));
  WriteFile(reg.SettingsPath(), "[General]\n");
  ASSERT_TRUE(reg.UnregisterShellFileTypes(nullptr));
  ASSERT_TRUE(reg.Unregister(nullptr));
  EXPECT_TRUE(home.Files().empty());
  // Once its last file is gone, the config folder under the vendor name is removed as well.
  EXPECT_FALSE(std::filesystem::exists(home.root() / "config/Halvorind"));
}

TEST(Registration, FailuresAreReportedAndWriteNothingHalfway) {
  TempHome home;
  // A plain file where the data folder should be: no folder can be made in it.
  WriteFile(home.root() / "data", "not a folder");
  auto reg = MakeRegistration(home);
  std::string error;
  EXPECT_FALSE(reg.RegisterShellFileTypes("/usr/bin/tavikview", Icons(), &error));
  EXPECT_FALSE(error.empty());
  // The failure must report an error, and the default list must not have been created.
  EXPECT_FALSE(std::filesystem::exists(home.root() / "config/mimeapps.list"));

  TempHome home2;
  auto reg2 = MakeRegistration(home2);
  error.clear();
  // A program path that is not UTF-8 is refused with an error mentioning UTF-8, and the home stays
  // empty.
  EXPECT_FALSE(reg2.RegisterShellFileTypes("/tmp/\xff/tavikview", Icons(), &error));
  EXPECT_NE(error.find("UTF-8"), std::string::npos);
  EXPECT_TRUE(home2.Files().empty());
}

TEST(XdgHomesTest, EnvironmentAndFallbacks) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  // The three variables are saved here and restored at the end, since setenv changes them for the
  // whole process.
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }

  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
  auto homes = XdgHomes::FromEnvironment();
  ASSERT_TRUE(homes.has_value());
  EXPECT_EQ(homes->data_home, "/x/data");
  EXPECT_EQ(homes->config_home, "/x/config");

  ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  ::unsetenv("XDG_CONFIG_HOME");
  homes = XdgHomes::FromEnvironment();
  ASSERT_TRUE(homes.has_value());
  EXPECT_EQ(homes->data_home, "/home/someone/.local/share");
  EXPECT_EQ(homes->config_home, "/home/someone/.config");

  for (const Saved& s : saved) {
    if (s.value) {
      ::setenv(s.name, s.value->c_str(), 1);
    } else {
      ::unsetenv(s.name);
    }
  }
}

// Fields are split on newlines in order, so the empty second field stays empty. A shorter string,
// such as three fields, leaves the later ones empty.
TEST(DocTemplateStringsTest, SplitsTheSevenFields) {
  const auto s = DocTemplateStrings::Parse(kTemplate);
  EXPECT_EQ(s.window_title, "Tavik View");
  EXPECT_EQ(s.doc_name, "");
  EXPECT_EQ(s.file_new_name, "TavikView");
  EXPECT_EQ(s.filter_name, "TavikView Files (*.tif)");
  EXPECT_EQ(s.filter_ext, ".tif");
  EXPECT_EQ(s.reg_type_id, "TavikView.Document");
  EXPECT_EQ(s.reg_type_name, "TavikView.Document");
  const auto short_one = DocTemplateStrings::Parse("Title\n\nName");
  EXPECT_EQ(short_one.file_new_name, "Name");
  EXPECT_EQ(short_one.filter_ext, "");
}

}  // namespace
}  // namespace tavik
