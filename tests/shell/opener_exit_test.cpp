// ShellExecuteEx's handle on the opener: how the opener ended is there to be asked for, without
// waiting on it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/shell/shellapi.h"

namespace fs = std::filesystem;

namespace {

// Puts an opener that runs `body` first on PATH for the life of the object.
class FakeOpener {
 public:
  explicit FakeOpener(const std::string& body) {
    // A folder of this process's own: the tests of this file run at once as separate processes, and
    // one must not wipe the opener another has started.
    dir_ = fs::path(VELMORA_BINARY_DIR) / "test-scratch" / ("shell-opener-exit-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::path opener = dir_ / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
  }
  ~FakeOpener() {
    setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::string savedPath_;
};

HANDLE OpenWithHandle(const char* file) {
  SHELLEXECUTEINFOA sei{};
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.lpVerb = "open";
  sei.lpFile = file;
  EXPECT_TRUE(ShellExecuteExA(&sei));
  EXPECT_GT(reinterpret_cast<INT_PTR>(sei.hInstApp), 32);
  return sei.hProcess;
}

DWORD WaitForExitCode(HANDLE process) {
  DWORD code = STILL_ACTIVE;
  for (int i = 0; i < 800 && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return code;
}

}  // namespace

TEST(ShellExecuteEx, TheOpenersExitCodeIsThereOnceItEnds) {
  struct Case {
    const char* body;
    DWORD code;
  } cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},  // xdg-open: no program found for the file
      {"exit 4", 4},  // xdg-open: the program it found failed
      {"kill -TERM $$", 128 + 15},
  };
  for (const Case& c : cases) {
    FakeOpener opener(c.body);
    HANDLE process = OpenWithHandle("https://example.org/");
    ASSERT_NE(process, nullptr) << c.body;
    EXPECT_EQ(WaitForExitCode(process), c.code) << c.body;
    EXPECT_TRUE(CloseHandle(process));
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeProcess(process, &code)) << "a closed handle still answers";
    EXPECT_FALSE(CloseHandle(process));
  }
}

TEST(ShellExecuteEx, AnOpenerThatRunsOnIsStillActiveAndTheCallDoesNotWaitForIt) {
  // The opener gives up after about a minute, so a failed test leaves no process behind holding the
  // test runner's output open.
  FakeOpener opener("touch \"$0.started\"; i=0; while [ ! -e \"$0.go\" ] && [ $i -lt 1200 ]; do sleep 0.05; "
                    "i=$((i+1)); done; exit 2");
  HANDLE process = OpenWithHandle("/tmp/a document.html");
  ASSERT_NE(process, nullptr);
  fs::path started = opener.dir() / "xdg-open.started";
  for (int i = 0; i < 800 && !fs::exists(started); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(fs::exists(started));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  std::ofstream(opener.dir() / "xdg-open.go") << "";
  EXPECT_EQ(WaitForExitCode(process), 2u);
  CloseHandle(process);
}

TEST(ShellExecuteEx, NoHandleWithoutTheMaskOrWhenNothingStarted) {
  FakeOpener opener("exit 0");
  SHELLEXECUTEINFOA sei{};
  sei.cbSize = sizeof(sei);
  sei.lpFile = "https://example.org/";
  EXPECT_TRUE(ShellExecuteExA(&sei));
  EXPECT_EQ(sei.hProcess, nullptr);

  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.lpVerb = "print";
  EXPECT_FALSE(ShellExecuteExA(&sei));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(sei.hInstApp), SE_ERR_NOASSOC);
  EXPECT_EQ(sei.hProcess, nullptr);

  const char* path = std::getenv("PATH");
  std::string saved = path != nullptr ? path : "";
  setenv("PATH", (opener.dir() / "empty").c_str(), 1);
  sei.lpVerb = nullptr;
  EXPECT_FALSE(ShellExecuteExA(&sei));
  EXPECT_LE(reinterpret_cast<INT_PTR>(sei.hInstApp), 32);
  EXPECT_EQ(sei.hProcess, nullptr);
  setenv("PATH", saved.c_str(), 1);

  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeProcess(reinterpret_cast<HANDLE>(0x1234), &code));
}
