// The save folder: what a folder browser choice becomes, and the flow through the real browser.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "res/resource.h"
#include "ui/SaveFolderPath.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// A folder path of exactly `length` bytes below `base`, in components of at most 200 characters;
// the last component is never empty, whatever the length of `base`.
std::string PathOfLength(const std::string& base, size_t length) {
  std::string path = base;
  while (length - path.size() > 201) path += "/" + std::string(200, 'd');
  size_t rest = length - path.size();
  if (rest == 1 && path.size() > base.size()) {
    path.pop_back();
    rest = 2;
  }
  if (rest >= 2) path += "/" + std::string(rest - 1, 'd');
  return path;
}

TEST(SaveFolderPath, ChoiceBecomesAFolderWithOneTrailingSeparatorOrLeavesTheOldOne) {
  const std::string before = "/before/";
  // The longest path Linux takes has MAX_PATH - 1 bytes.
  const std::string roomForSeparator = PathOfLength("/x", MAX_PATH - 2);
  const std::string noRoomForSeparator = PathOfLength("/x", MAX_PATH - 1);
  // A path of 260 bytes and more holds only 86 CJK characters (three bytes each) at the classic limit.
  std::string cjk = "/x";
  while (cjk.size() + 13 < MAX_PATH - 1) cjk += "/日本語の曲";
  struct Case {
    const char* what;
    std::optional<std::string> item;  // none: no item at all
    SaveFolderResult result;
    std::string saveDir;
  } cases[] = {
      {"Computer", "", SaveFolderResult::NoFileSystemPath, before},
      {"no item", std::nullopt, SaveFolderResult::NoFileSystemPath, before},
      {"root", "/", SaveFolderResult::Taken, "/"},
      {"folder", "/home/u/Music", SaveFolderResult::Taken, "/home/u/Music/"},
      {"folder with separator", "/home/u/Music/", SaveFolderResult::Taken, "/home/u/Music/"},
      {"blanks and CJK", "/home/u/my music/日本", SaveFolderResult::Taken, "/home/u/my music/日本/"},
      {"long CJK", cjk, SaveFolderResult::Taken, cjk + "/"},
      {"bytes that are not UTF-8", "/home/u/\xff\xc3(", SaveFolderResult::Taken, "/home/u/\xff\xc3(/"},
      {"separator just fits", roomForSeparator, SaveFolderResult::Taken, roomForSeparator + "/"},
      {"no room for the separator", noRoomForSeparator, SaveFolderResult::TooLong, before},
      {"full length ending in a separator", roomForSeparator + "/", SaveFolderResult::Taken, roomForSeparator + "/"},
      {"longer than a path can be", PathOfLength("/x", MAX_PATH + 40), SaveFolderResult::NoFileSystemPath, before},
  };
  for (const Case& c : cases) {
    char szSaveDir[MAX_PATH] = {};
    std::strcpy(szSaveDir, before.c_str());
    LPITEMIDLIST pidl = c.item ? win::CreateItemForPath(c.item->c_str()) : nullptr;
    EXPECT_EQ(TakeSaveFolder(pidl, szSaveDir, sizeof szSaveDir), c.result) << c.what;
    EXPECT_EQ(std::string(szSaveDir), c.saveDir) << c.what;
    if (pidl != nullptr) ILFree(pidl);
  }
}

class SaveFolderFlowTest : public MainDialogTest {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    if (m_savedHome) {
      setenv("HOME", m_savedHome->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    MainDialogTest::TearDown();
  }

  std::optional<std::string> m_savedHome;
};

TEST_F(SaveFolderFlowTest, TheBrowsersChoiceReplacesTheFolderOnlyWhenItHasARoomyPath) {
  fs::path scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-save-folder";
  fs::remove_all(scratch);
  const std::string home = (scratch / "my home").string();
  const std::string longHome = PathOfLength(home, MAX_PATH - 1);
  std::string cjkHome = home;
  while (cjkHome.size() < 1000) cjkHome += "/日本語の曲";
  fs::create_directories(home);
  fs::create_directories(longHome);
  fs::create_directories(cjkHome);

  // The browser opens on the home folder; above it is "Computer", below it the file system's root.
  struct Case {
    std::string home;
    std::vector<UINT> keys;
    const char* message;  // nullptr: none
    std::string saveDir;  // what the edit box shows afterwards
  } cases[] = {
      {home, {VK_RETURN}, nullptr, home + "/"},
      {home, {VK_UP, VK_RETURN}, "Failed!", home + "/"},
      {home, {VK_DOWN, VK_RETURN}, nullptr, "/"},
      {home, {VK_ESCAPE}, nullptr, "/"},
      {longHome, {VK_RETURN}, "too long", "/"},
      {cjkHome, {VK_RETURN}, nullptr, cjkHome + "/"},
      {home, {VK_RETURN}, nullptr, home + "/"},
  };
  HWND main = nullptr;
  std::vector<Step> steps{[&](HWND dlg) { main = dlg; }};
  for (const Case& c : cases) {
    steps.push_back([&](HWND dlg) {
      setenv("HOME", c.home.c_str(), 1);
      QueueClick(::GetDlgItem(dlg, IDC_SAVE_DIR));
      for (UINT vk : c.keys) QueueKey(vk);
    });
    if (c.message != nullptr) {
      steps.push_back([&](HWND box) {
        EXPECT_NE(box, main) << "no message box for \"" << c.message << "\"";
        EXPECT_EQ(TextOf(box), "ERROR");
        EXPECT_NE(StaticTexts(box).find(c.message), std::string::npos) << StaticTexts(box);
        QueueKey(VK_RETURN);
      });
    }
    steps.push_back([&](HWND dlg) {
      EXPECT_EQ(dlg, main);
      EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT)), c.saveDir) << c.home << " " << c.keys.size();
    });
  }
  steps.push_back([](HWND) { QueueKey(VK_ESCAPE); });
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

TEST_F(SaveFolderFlowTest, RightOrPlusOpensAFolderInTheBrowserAndLeftOrMinusClosesIt) {
  fs::path scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-browser-keys";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "home" / "inside");
  const std::string inside = (scratch / "home" / "inside").string() + "/";
  const std::string next = "/";  // the row below the home folder's
  struct Case {
    std::vector<UINT> keys;  // the browser opens on the home folder, closed
    std::string saveDir;
  } cases[] = {
      {{VK_RIGHT, VK_DOWN, VK_RETURN}, inside},
      {{0xBB, VK_DOWN, VK_RETURN}, inside},             // '+'
      {{0x6B, VK_DOWN, VK_RETURN}, inside},             // '+' on the keypad
      {{VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, next},  // closed again: below it comes the next row
      {{VK_RIGHT, 0xBD, VK_DOWN, VK_RETURN}, next},     // '-'
      {{VK_LEFT, VK_DOWN, VK_RETURN}, next},            // closing a closed folder changes nothing
  };
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back([&](HWND dlg) {
      setenv("HOME", (scratch / "home").c_str(), 1);
      QueueClick(::GetDlgItem(dlg, IDC_SAVE_DIR));
      for (UINT vk : c.keys) QueueKey(vk);
    });
    steps.push_back([&](HWND dlg) {
      EXPECT_EQ(TextOf(::GetDlgItem(dlg, IDC_SAVE_DIR_EDIT)), c.saveDir) << c.keys.size() << " keys, first " << c.keys[0];
    });
  }
  steps.push_back([](HWND) { QueueKey(VK_ESCAPE); });
  EXPECT_EQ(RunMainDialog(std::move(steps)), IDCANCEL);
}

}  // namespace
}  // namespace uitest
