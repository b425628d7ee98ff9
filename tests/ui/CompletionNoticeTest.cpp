// The notice of a finished extraction: sent to the desktop's notification service (a fake one on a
// private session bus), naming the MP3 and its folder; its button opens the folder.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "../shell/FakeNotificationService.h"
#include "UiFixture.h"
#include "platform/com/objbase.h"
#include "platform/shell/shellapi.h"
#include "res/resource.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;
using notifytest::FakeNotificationService;
using notifytest::PrivateBus;
using notifytest::SessionBusAddress;

const std::string kClip = std::string(VELMORA_BINARY_DIR) + "/fixtures/clip.avi";

void QueueCtrlKey(UINT vk) {
  win::DesktopKey(VK_CONTROL, true);
  QueueKey(vk);
  win::DesktopKey(VK_CONTROL, false);
}

std::string ReadFile(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// A home with an empty documents folder (the save folder) and an opener on PATH that records its
// arguments, one a line.
class CompletionNoticeTest : public MainDialogTest {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    // The tests of this fixture run at once as separate processes: each needs a home of its own.
    m_scratch = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / ("ui-completion-notice-" + std::to_string(getpid()));
    fs::remove_all(m_scratch);
    fs::create_directories(m_scratch / "home" / "Documents");
    fs::create_directories(m_scratch / "bin");
    m_record = m_scratch / "opened.txt";
    fs::path opener = m_scratch / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << m_record.string() << ".part\"\nmv \""
                          << m_record.string() << ".part\" \"" << m_record.string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    // The media engine keeps its plugin registry in the user's cache: a fresh home would make the
    // first test of a run scan every plugin again.
    if (std::getenv("XDG_CACHE_HOME") == nullptr && std::getenv("HOME") != nullptr) {
      Save("XDG_CACHE_HOME", std::string(std::getenv("HOME")) + "/.cache");
    }
    Save("HOME", (m_scratch / "home").string());
    Save("PATH", (m_scratch / "bin").string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    CoUninitialize();
    std::error_code ignored;
    fs::remove_all(m_scratch, ignored);
  }

  void Save(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }

  // Marks the first two seconds and extracts them with the extraction window's Extract Now.
  std::vector<Step> ExtractTheFirstSeconds() {
    return {
        [](HWND dlg) {
          HWND slider = ::GetDlgItem(dlg, IDC_POSITION_SLIDER);
          ::SetFocus(slider);
          ::SendMessage(slider, TBM_SETPAGESIZE, 0, 1000);
          QueueKey(VK_HOME);
          QueueKey('I');
          QueueKey(VK_NEXT);
          QueueKey(VK_NEXT);
          QueueKey('O');
        },
        [](HWND) { QueueCtrlKey('E'); },
        [](HWND progress) {
          ASSERT_NE(::GetDlgItem(progress, IDC_PROGRESS_EXTRACT), nullptr)
              << "no extraction window: " << TextOf(progress) << " " << StaticTexts(progress);
          QueueClick(::GetDlgItem(progress, IDC_PROGRESS_EXTRACT));
        },
    };
  }

  fs::path m_scratch;
  fs::path m_record;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(CompletionNoticeTest, NamesTheFileAndFolderAndItsButtonOpensTheFolder) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  SessionBusAddress session(bus.address());
  FakeNotificationService service(bus.address());
  const std::string folder = (m_scratch / "home" / "Documents").string() + "/";
  m_startFile = kClip;
  std::vector<Step> steps = ExtractTheFirstSeconds();
  steps.push_back(WaitUntil([&](HWND) { return !service.calls().empty(); }, "the notice", 60));
  steps.push_back([&](HWND idle) {
    EXPECT_EQ(idle, AfxGetMainWnd()->GetSafeHwnd());
    notifytest::NotifyCall call = service.calls().at(0);
    std::string name;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) name = entry.path().filename().string();
    EXPECT_EQ(name.substr(name.find('-') + 1), "clip.mp3") << "the MP3 was not written where expected";
    EXPECT_EQ(call.summary, "Sound extracted");
    EXPECT_EQ(call.body, name + "\nsaved in " + folder);
    EXPECT_EQ(call.actions, (std::vector<std::string>{"open", "Open Folder"}));
    service.InvokeAction(FakeNotificationService::kFirstId, "open");
  });
  steps.push_back(WaitUntil([&](HWND) { return fs::exists(m_record); }, "the folder opened", 60));
  steps.push_back([&](HWND) {
    EXPECT_EQ(ReadFile(m_record), folder + "\n");
    QueueKey(VK_ESCAPE);
  });
  RunMainDialog(std::move(steps));
}

TEST_F(CompletionNoticeTest, WithoutANotificationServiceTheExtractionEndsAsBefore) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty());
  SessionBusAddress session(bus.address());
  const std::string folder = (m_scratch / "home" / "Documents").string() + "/";
  m_startFile = kClip;
  std::vector<Step> steps = ExtractTheFirstSeconds();
  steps.push_back(WaitUntil([&](HWND idle) { return idle == AfxGetMainWnd()->GetSafeHwnd() && !fs::is_empty(folder); },
                            "the extraction", 60));
  steps.push_back([&](HWND) { QueueKey(VK_ESCAPE); });
  RunMainDialog(std::move(steps));
  EXPECT_FALSE(fs::exists(m_record));
}

}  // namespace
}  // namespace uitest
