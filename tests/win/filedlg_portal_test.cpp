// The open-file dialog and the folder browser with the desktop's chooser: a stand-in portal on a
// private session bus answers, and the answer must reach the caller as this layer's own dialogs
// would give it; without an answer (no portal, an error, too old a portal) our own dialogs appear.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/Desktop.h"
#include "platform/win/commdlg.h"
#include "platform/win/shlobj.h"
#include "tests/shell/FakePortal.h"
#include "tests/win/filedlg_fixture.h"

namespace filedlgtest {
namespace {

using portaltest::FakePortal;
using portaltest::Script;

// Every modal window that comes up over the owner (our dialog, a message box): its caption and the
// texts of its children. Each is closed with Escape at once; it may idle a few times before it is gone.
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

HWND& LastShown() {
  static HWND last = nullptr;
  return last;
}

std::string TextOf(HWND hwnd) {
  char buffer[4096] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string AllTexts(HWND window) {
  std::string texts = TextOf(window);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    texts += "|" + TextOf(child);
  }
  return texts;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ENTERIDLE) {
    HWND shown = reinterpret_cast<HWND>(lParam);
    if (shown != LastShown()) Shown().push_back(AllTexts(shown));
    LastShown() = shown;
    win::DesktopKey(VK_ESCAPE, true);
    win::DesktopKey(VK_ESCAPE, false);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::string FileUri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string result = uri;
  g_free(uri);
  return result;
}

class DesktopChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VELMORA_PORTAL", "1", 1);
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "portal_test_owner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "portal_test_owner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    Shown().clear();
    LastShown() = nullptr;
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = owner_;
    ofn_.lpstrFilter = kProgramFilter;
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrInitialDir = tree_.root().c_str();
    ofn_.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  }

  void TearDown() override {
    DestroyWindow(owner_);
    unsetenv("VELMORA_PORTAL");
  }

  FolderTree tree_;
  HWND owner_ = nullptr;
  char file_[512] = {};
  OPENFILENAME ofn_{};
};

TEST_F(DesktopChooserTest, ChosenFileIsReturnedAsAPathWithItsType) {
  FakePortal portal(3);
  const std::string path = tree_.root() + "my clip.wmv";
  portal.answerWith({Script::Reply::Choose, FileUri(path), "WMV File(*.wmv)"});

  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::string(file_), path);
  EXPECT_EQ(ofn_.nFileOffset, tree_.root().size());
  EXPECT_EQ(ofn_.nFilterIndex, 7u);
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_TRUE(IsWindowEnabled(owner_));

  ASSERT_EQ(portal.calls().size(), 1u);
  portaltest::Call call = portal.calls()[0];
  EXPECT_EQ(call.title, "Open");
  EXPECT_EQ(call.parentWindow, "");  // the headless back end has no desktop window to name
  EXPECT_EQ(call.currentFilter, "All Video Support(*.avi;*.mpeg;*.mpg;*.rm;*.rmvb;*.asf;*.wmv)");
  ASSERT_EQ(call.filters.size(), 7u);
  EXPECT_EQ(call.filters[2].second, (std::vector<std::string>{"*.[mM][pP][eE][gG]", "*.[mM][pP][gG]"}));
}

TEST_F(DesktopChooserTest, NonAsciiNamesAndTheFolderRememberedForTheNextChooser) {
  FakePortal portal(4);
  const std::string path = tree_.root() + "视频/我的 视频.avi";
  portal.answerWith({Script::Reply::Choose, FileUri(path), ""});
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(std::string(file_), path);
  EXPECT_EQ(ofn_.nFilterIndex, 1u);  // the portal named no filter: left as it was

  ofn_.lpstrInitialDir = nullptr;
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  ASSERT_EQ(portal.calls().size(), 2u);
  EXPECT_EQ(portal.calls()[0].currentFolder, std::optional<std::string>(tree_.root()));
  EXPECT_EQ(portal.calls()[1].currentFolder, std::optional<std::string>(tree_.root() + "视频/"));
}

// Cancel, a path too long for the caller's buffer, and a place that is not a file: each ends the
// call the way this layer's own dialog would, with no second chooser.
TEST_F(DesktopChooserTest, CancelTooLongAndNonFileChoicesEndLikeOurDialog) {
  FakePortal portal;
  portal.answerWith({Script::Reply::Cancel, "", ""});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(Shown().empty());

  std::string longPath = tree_.root() + std::string(600, 'x') + ".avi";
  portal.answerWith({Script::Reply::Choose, FileUri(longPath), ""});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  EXPECT_TRUE(Shown().empty());

  portal.answerWith({Script::Reply::Choose, "sftp://server/clips/a.avi", ""});
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("sftp://server/clips/a.avi"), std::string::npos) << Shown()[0];
  EXPECT_EQ(portal.calls().size(), 3u);
}

// Our own dialog comes up, titled as always, when the portal cannot serve the request.
TEST_F(DesktopChooserTest, OwnDialogWhenThePortalFailsOrIsAbsentOrSwitchedOff) {
  // Our dialog came up once, and Escape ended it as a Cancel.
  auto expectOwnDialog = [this] {
    Shown().clear();
    LastShown() = nullptr;
    EXPECT_FALSE(GetOpenFileName(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].substr(0, 5), "Open|") << Shown()[0];
  };
  {
    SCOPED_TRACE("the portal fails");
    FakePortal portal;
    portal.answerWith({Script::Reply::Fail, "", ""});
    expectOwnDialog();
    EXPECT_EQ(portal.calls().size(), 1u);
  }
  {
    SCOPED_TRACE("no portal on the bus");
    FakePortal bus(4, FakePortal::Service::Absent);
    expectOwnDialog();
  }
  {
    SCOPED_TRACE("switched off");
    FakePortal portal;
    setenv("VELMORA_PORTAL", "0", 1);
    expectOwnDialog();
    EXPECT_EQ(portal.calls().size(), 0u);
  }
}

TEST_F(DesktopChooserTest, FolderBrowserAsksForAFolderAndFallsBackOnOldPortals) {
  BROWSEINFOA bi{};
  bi.hwndOwner = owner_;
  {
    FakePortal portal(3);
    const std::string folder = tree_.root() + "视频";
    portal.answerWith({Script::Reply::Choose, FileUri(folder), ""});
    LPITEMIDLIST item = SHBrowseForFolderA(&bi);
    ASSERT_NE(item, nullptr);
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListA(item, path));
    EXPECT_EQ(std::string(path), folder);
    ILFree(item);
    portal.answerWith({Script::Reply::Cancel, "", ""});
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    ASSERT_EQ(portal.calls().size(), 2u);
    EXPECT_TRUE(portal.calls()[0].directory);
    EXPECT_EQ(portal.calls()[0].title, "Browse for Folder");
    EXPECT_TRUE(Shown().empty());
  }
  FakePortal oldPortal(2);
  EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
  EXPECT_EQ(oldPortal.calls().size(), 0u);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].substr(0, 18), "Browse for Folder|");
}

}  // namespace
}  // namespace filedlgtest
