// The settings file: what survives a new store, and how files it cannot use are set aside untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/shell/ProfileStore.h"

namespace fs = std::filesystem;

namespace {

// One folder per test and name: ctest runs the tests as processes at once.
fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "profile" /
                 (name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProfileStore, LivesInTheConfigFolderOfXdgConfigHomeElseHome) {
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(shell::ProfileStore::DefaultPath("app"), "/cfg/app/settings.ini");
  // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(shell::ProfileStore::DefaultPath("app"), "/home/u/.config/app/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(shell::ProfileStore::DefaultPath("app"), "/home/u/.config/app/settings.ini");
}

TEST(ProfileStore, WrittenValuesAreReadBackByTheNextStoreWithoutTemporaryFilesLeft) {
  fs::path dir = FreshDir("roundtrip");
  fs::path file = dir / "new folder" / "settings.ini";
  {
    shell::ProfileStore store(file.string());
    EXPECT_FALSE(store.value("S", "missing"));
    EXPECT_TRUE(store.setValue("S", "Folder", "/home/u/my music/日本/"));
    EXPECT_TRUE(store.setValue("S", "Odd", " [x] = ; # \\ \n "));
    EXPECT_TRUE(store.setValue("S", "Folder", "/second/"));
  }
  shell::ProfileStore next(file.string());
  EXPECT_EQ(next.value("S", "Folder"), "/second/");
  EXPECT_EQ(next.value("S", "Odd"), " [x] = ; # \\ \n ");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "settings.ini");
  }
  EXPECT_EQ(files, 1);
}

TEST(ProfileStore, AFileItCannotUseIsRenamedAsideNeverOverwritten) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"damaged", "[S\nFolder=/x/\n"},
      {"not text", std::string("\x01\xff\xfe[S]\n", 7)},
      {"someone else's", "[S]\nFolder=/x/\n"},
      {"a later version", "[ProfileStore]\nVersion=2\n[S]\nFolder=/x/\n"},
  };
  for (const Case& c : cases) {
    fs::path dir = FreshDir("aside");
    fs::path file = dir / "settings.ini";
    // An earlier damaged file already set aside stays as it is too.
    std::ofstream(dir / "settings.ini.damaged") << "older";
    std::ofstream(file, std::ios::binary) << c.text;
    shell::ProfileStore store(file.string());
    EXPECT_FALSE(store.value("S", "Folder")) << c.what;
    EXPECT_EQ(Contents(dir / "settings.ini.damaged"), "older") << c.what;
    EXPECT_EQ(Contents(dir / "settings.ini.damaged-2"), c.text) << c.what;
    EXPECT_TRUE(store.setValue("S", "Folder", "/new/")) << c.what;
    EXPECT_EQ(shell::ProfileStore(file.string()).value("S", "Folder"), "/new/") << c.what;
  }
}

// A reader that must not disturb the owner's file: it sees a good file's values, ignores one it cannot
// use, and neither renames nor writes either.
TEST(ProfileStore, AReadOnlyStoreReadsButNeverRenamesOrWrites) {
  const std::string good = "[ProfileStore]\nVersion=1\n[S]\nFolder=/x/\n";
  const std::string damaged = "[S\nFolder=/x/\n";
  for (const std::string& text : {good, damaged}) {
    fs::path dir = FreshDir("readonly");
    fs::path file = dir / "settings.ini";
    std::ofstream(file, std::ios::binary) << text;
    shell::ProfileStore store(file.string(), shell::ProfileStore::Access::ReadOnly);
    EXPECT_EQ(store.value("S", "Folder"), text == good ? std::optional<std::string>("/x/") : std::nullopt) << text;
    EXPECT_FALSE(store.setValue("S", "Folder", "/new/")) << text;
    EXPECT_EQ(Contents(file), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << text;
  }
  fs::path missing = FreshDir("readonly-missing") / "none" / "settings.ini";
  EXPECT_FALSE(shell::ProfileStore(missing.string(), shell::ProfileStore::Access::ReadOnly).setValue("S", "F", "/y/"));
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

}  // namespace
