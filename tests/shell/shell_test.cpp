/*
 * Tests the platform layer's Windows-style shell, path and registry functions against real files
 * and processes. Command lines are split on blanks and quotes only and started without a shell,
 * directory paths are created up to their last separator, and a read-only registry view answers
 * HKEY_CLASSES_ROOT queries from XDG mimeapps.list and desktop entries. Tests that touch the disk
 * work in scratch folders under the build tree. The RegistryView fixture points all four XDG
 * variables at one such folder before each test and clears them after, so the view sees only the
 * files that test writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/Process.h"
#include "platform/shell/imagehlp.h"
#include "platform/shell/shellapi.h"
#include "platform/shell/winreg.h"

namespace fs = std::filesystem;

namespace {

// ctest runs the tests of one fixture as processes at once: each test gets folders of its own, or one
// removes the folder another is reading.
fs::path FreshDir(const std::string& name) {
  // The folder name ends with the running test's name, so equal name arguments in two tests never
  // collide. It is emptied first so a leftover from an earlier run cannot satisfy an existence
  // check.
  fs::path dir = fs::path(VELMORA_BINARY_DIR) / "test-scratch" /
                 (name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& path, const std::string& text) {
  // Parent folders are created first, so one call can write a nested file such as
  // share/applications/web.desktop.
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

bool WaitForFile(const fs::path& path) {
  // WinExec returns without waiting for the program, so this polls up to 200 times at 25 ms, about
  // five seconds, and then reports whether the file appeared.
  for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return fs::exists(path);
}

}  // namespace

TEST(SplitCommandLine, QuotesGroupBlanksAndNothingElseIsSpecial) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"prog", {"prog"}},
      {"  prog   a  b ", {"prog", "a", "b"}},
      {"\"/opt/my browser/run\" --new \"x y\"", {"/opt/my browser/run", "--new", "x y"}},
      {"prog \"\"", {"prog", ""}},
      {"echo $HOME; rm -rf / | cat > f", {"echo", "$HOME;", "rm", "-rf", "/", "|", "cat", ">", "f"}},
  };
  // The last case shows that $, ;, | and > are ordinary characters: only blanks split, so "$HOME;"
  // stays one argument.
  for (const Case& c : cases) EXPECT_EQ(shell::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(WinExec, StartsTheProgramWithoutAShell) {
  fs::path dir = FreshDir("winexec");
  // A shell would run two commands here; started directly, touch gets both words as file names.
  std::string line = "touch \"" + (dir / "a;b").string() + "\" \"" + (dir / "$(c)").string() + "\"";
  // A result above 31 means the program was started, and 31 or less means failure; 5 is passed as
  // the show command.
  EXPECT_GT(WinExec(line.c_str(), 5), 31u);
  EXPECT_TRUE(WaitForFile(dir / "$(c)"));
  EXPECT_TRUE(fs::exists(dir / "a;b"));
  EXPECT_FALSE(fs::exists(dir / "b"));
  // Both quoted names must reach touch whole, so no file named after a piece of them may appear.
  EXPECT_FALSE(fs::exists("c"));
}

TEST(WinExec, MissingProgramFails) {
  // An unknown program and an empty line both fail at once, with no process to wait for.
  EXPECT_LE(WinExec("velmora-no-such-program-xyz arg", 5), 31u);
  EXPECT_LE(WinExec("", 5), 31u);
}

TEST(MakeSureDirectoryPathExists, CreatesEveryMissingDirectoryUpToTheLastSeparator) {
  fs::path dir = FreshDir("mkpath");
  // With a trailing slash every component is a directory, including one with a blank and one with
  // non-ASCII characters.
  std::string withSlash = (dir / "a" / "b c" / "日本").string() + "/";
  EXPECT_TRUE(MakeSureDirectoryPathExists(withSlash.c_str()));
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b c" / "日本"));

  std::string withFile = (dir / "x" / "file.mp3").string();
  // Without a trailing slash the last component counts as a file name: its folder is created, the
  // file itself is not.
  EXPECT_TRUE(MakeSureDirectoryPathExists(withFile.c_str()));
  EXPECT_TRUE(fs::is_directory(dir / "x"));
  EXPECT_FALSE(fs::exists(dir / "x" / "file.mp3"));
}

TEST(MakeSureDirectoryPathExists, FailsWhereAFileBlocksThePath) {
  fs::path dir = FreshDir("mkpath-blocked");
  WriteFile(dir / "plain", "not a folder");
  // "plain" is a regular file, so no directory "sub" can be made beneath it.
  std::string path = (dir / "plain" / "sub").string() + "/";
  EXPECT_FALSE(MakeSureDirectoryPathExists(path.c_str()));
}

class RegistryView : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshDir("xdg");
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "share").c_str(), 1);
  }
  void TearDown() override {
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) unsetenv(v);
  }
  std::string Query(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "<none>";
    char buf[260] = {};
    LONG size = sizeof(buf);
    LSTATUS st = RegQueryValueA(key, nullptr, buf, &size);
    RegCloseKey(key);
    return st == ERROR_SUCCESS ? std::string(buf) : "<error>";
  }
  fs::path root_;
};

TEST_F(RegistryView, HtmlAssociationAndCommandComeFromTheDesktopDefaults) {
  // missing.desktop comes first but has no desktop file, so the association falls through to
  // web.desktop.
  WriteFile(root_ / "config" / "mimeapps.list",
            "[Default Applications]\ntext/html=missing.desktop;web.desktop;\n");
  WriteFile(root_ / "share" / "applications" / "web.desktop",
            "[Desktop Entry]\nName=Web\nExec=/usr/bin/web --new-window %U\n");
  EXPECT_EQ(Query(".htm"), "web.desktop");
  // The Exec line's %U becomes %1 in the command value.
  EXPECT_EQ(Query("web.desktop\\shell\\open\\command"), "/usr/bin/web --new-window %1");
  EXPECT_EQ(Query("nothing.desktop\\shell\\open\\command"), "<none>");
}

TEST_F(RegistryView, NoDefaultBrowserMeansNoKey) { EXPECT_EQ(Query(".htm"), "<none>"); }

TEST_F(RegistryView, ValueLargerThanTheBufferIsNotTruncated) {
  WriteFile(root_ / "config" / "mimeapps.list", "[Default Applications]\ntext/html=web.desktop\n");
  // The Exec value is 300 characters, longer than the 260-byte buffer used below.
  WriteFile(root_ / "share" / "applications" / "web.desktop", "[Desktop Entry]\nExec=" + std::string(300, 'x') + "\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "web.desktop\\shell\\open\\command", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  char buf[260] = "untouched";
  LONG size = sizeof(buf);
  // A value too long for the buffer gives ERROR_MORE_DATA, and the buffer keeps its old text
  // instead of receiving a cut-off prefix.
  EXPECT_EQ(RegQueryValueA(key, nullptr, buf, &size), ERROR_MORE_DATA);
  EXPECT_STREQ(buf, "untouched");
  RegCloseKey(key);
}

TEST(ExecLineAsCommand, FieldCodes) {
  struct Case {
    const char* exec;
    const char* command;
  } cases[] = {
      {"browser %u", "browser %1"},
      {"browser \"%F\"", "browser \"%1\""},
      {"browser --icon %i --class %c %U", "browser --icon  --class  %1"},
      {"browser 100%%", "browser 100%"},
      {"browser", "browser"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::ExecLineAsCommand(c.exec), c.command) << c.exec;
}

TEST(DocumentsDirectory, FromUserDirsElseHomeDocumentsAlwaysWithTrailingSlash) {
  fs::path dir = FreshDir("userdirs");
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  // With no user-dirs.dirs the result is HOME plus "/Documents/".
  EXPECT_EQ(shell::DocumentsDirectory(), dir.string() + "/Documents/");
  // $HOME inside user-dirs.dirs is expanded against HOME, and the trailing slash is added to the
  // quoted value.
  WriteFile(dir / "cfg" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(shell::DocumentsDirectory(), dir.string() + "/Dokumente/");
  // Only XDG_CONFIG_HOME is cleared; HOME keeps the scratch path for the rest of this process.
  unsetenv("XDG_CONFIG_HOME");
}
