// The Help button: the help document beside the executable, handed to the opener as one argument.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "res/resource.h"
#include "ui/HelpDocument.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

TEST(HelpDocument, LiesInTheExecutablesDirectoryWhateverItsName) {
  struct Case {
    const char* executable;
    const char* document;
  } cases[] = {
      {"/usr/bin/velmora", "/usr/bin/help.html"},
      {"/opt/my apps/Velmora 2/velmora", "/opt/my apps/Velmora 2/help.html"},
      {"/home/u/a \"b\" $(x);y|z/velmora", "/home/u/a \"b\" $(x);y|z/help.html"},
      {"/velmora", "/help.html"},
      {"velmora", "./help.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpDocumentPath(c.executable), c.document) << c.executable;
}

// Puts a stand-in for the desktop's opener first on PATH; it writes its argument count and its
// arguments, one a line, to a record file.
class HelpButtonTest : public MainDialogTest {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this fixture as processes at once.
    m_scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-help" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_scratch);
    fs::create_directories(m_scratch / "bin");
    m_record = m_scratch / "record.txt";
    fs::path opener = m_scratch / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << m_record.string() << ".part\"\nmv \""
                          << m_record.string() << ".part\" \"" << m_record.string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_savedPath = path != nullptr ? path : "";
    setenv("PATH", ((m_scratch / "bin").string() + ":" + m_savedPath).c_str(), 1);
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    setenv("PATH", m_savedPath.c_str(), 1);
    MainDialogTest::TearDown();
  }

  std::optional<std::string> WaitForRecord() {
    for (int i = 0; i < 200 && !fs::exists(m_record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!fs::exists(m_record)) return std::nullopt;
    std::stringstream text;
    text << std::ifstream(m_record).rdbuf();
    return text.str();
  }

  fs::path m_scratch;
  fs::path m_record;
  std::string m_savedPath;
};

TEST_F(HelpButtonTest, OpensTheDocumentBesideTheExecutableAsOneArgument) {
  char szModule[4096] = {};
  ::GetModuleFileName(nullptr, szModule, sizeof szModule);
  RunMainDialog({
      [](HWND dlg) { QueueClick(::GetDlgItem(dlg, IDC_HELP_BUTTON)); },
      [&](HWND) {
        std::optional<std::string> record = WaitForRecord();
        ASSERT_TRUE(record.has_value()) << "the opener was not started";
        EXPECT_EQ(*record, "1\n" + HelpDocumentPath(szModule) + "\n");
        QueueKey(VK_ESCAPE);
      },
  });
}

// A desktop with no program to open documents or web pages: no opener on PATH and no browser
// registered for HTML files.
class NothingToOpenWithTest : public MainDialogTest {
 protected:
  void SetUp() override {
    fs::path scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / "ui-nothing-to-open-with" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(scratch);
    fs::create_directories(scratch / "bin");
    m_bin = scratch / "bin";
    for (const char* name : {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
      const char* value = std::getenv(name);
      m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      setenv(name, (scratch / "bin").c_str(), 1);
    }
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    MainDialogTest::TearDown();
  }

  // An opener that starts and then finds no program, as xdg-open does on a desktop without a browser.
  void PutOpenerThatFindsNothing() {
    fs::path opener = m_bin / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
    fs::permissions(opener, fs::perms::owner_all);
  }

  void ExpectBothButtonsSayWhatCouldNotBeOpened();

  fs::path m_bin;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(NothingToOpenWithTest, HelpAndHomePageSayWhatCouldNotBeOpenedAndWhereItIs) {
  ExpectBothButtonsSayWhatCouldNotBeOpened();
}

TEST_F(NothingToOpenWithTest, AnOpenerThatFindsNoProgramIsToldLikeNoOpener) {
  PutOpenerThatFindsNothing();
  ExpectBothButtonsSayWhatCouldNotBeOpened();
}

void NothingToOpenWithTest::ExpectBothButtonsSayWhatCouldNotBeOpened() {
  char szModule[4096] = {};
  ::GetModuleFileName(nullptr, szModule, sizeof szModule);
  struct Case {
    int button;
    std::string named;
  } cases[] = {
      {IDC_HELP_BUTTON, HelpDocumentPath(szModule)},
      {IDC_HOMEPAGE, "https://"},
  };
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back([&](HWND dlg) { QueueClick(::GetDlgItem(dlg, c.button)); });
    // The opener may only say after it started that it found nothing.
    steps.push_back(WaitUntil([](HWND idle) { return idle != AfxGetMainWnd()->GetSafeHwnd(); }, "a message"));
    steps.push_back([&](HWND box) {
      EXPECT_NE(box, AfxGetMainWnd()->GetSafeHwnd()) << "nothing said for button " << c.button;
      std::string text = StaticTexts(box);
      EXPECT_NE(text.find("could not be opened"), std::string::npos) << text;
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
      QueueKey(VK_RETURN);
    });
  }
  steps.push_back([](HWND) { QueueKey(VK_ESCAPE); });
  RunMainDialog(std::move(steps));
}

}  // namespace
}  // namespace uitest
