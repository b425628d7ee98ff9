/*
 * Runs a private Xvfb display with one program on it, and drives and inspects both through the
 * xdotool, xprop and import command-line tools. The constructor clears the per-name home folder
 * and log. startDisplay launches the server and sets the display name that every later tool call
 * and startProgram pass as DISPLAY, so it must come first. Window queries list the program's
 * visible windows by its process id and describe each one; the wait methods repeat such a query
 * every 100 ms until a match or a deadline. Keys and text first move the pointer and, when no
 * window has the focus, focus the window under it.
 */
#include "tests/e2e/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/e2e/Environment.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Time limit for each xdotool and import run.
constexpr auto kToolDeadline = 30s;

std::string BuildDir() { return VELMORA_BINARY_DIR; }

std::string X(ScreenPoint p) { return std::to_string(p.x); }
std::string Y(ScreenPoint p) { return std::to_string(p.y); }

// Reads what Xvfb writes to -displayfd: the display number and a newline, once it accepts clients.
std::string ReadDisplayNumber(int fd, std::chrono::seconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  std::string text;
  char c;
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    // Each poll waits at most 100 ms, so the deadline is checked again even when nothing arrives.
    if (poll(&p, 1, 100) <= 0) continue;
    // A failed or empty read, as when the server ends and the pipe closes, stops the wait with an
    // empty result instead of spinning until the deadline.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return text;
    text += c;
  }
  // An empty string, on timeout or end of input, tells startDisplay that the server never became
  // ready.
  return {};
}

// Reads the KEY=value lines of xdotool's --shell output: for the line "WIDTH=722" and key "WIDTH"
// it returns 722. The first matching line wins; a missing key or a non-numeric value gives 0, the
// same as a real 0.
long ShellValue(const std::string& shellOutput, const std::string& key) {
  std::istringstream lines(shellOutput);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with(key + "=")) return std::atol(line.c_str() + key.size() + 1);
  }
  return 0;
}

// Drops the line end xdotool prints, so "Velmora\n" compares equal to "Velmora".
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

// Home is <build>/e2e-home/<name> and the log is <build>/e2e-home/<name>.log. Whatever a previous
// run under the same name left there is removed first, and filesystem errors are ignored.
XSession::XSession(std::string name) : name_(std::move(name)) {
  fs::path homes = fs::path(BuildDir()) / "e2e-home";
  home_ = (homes / name_).string();
  programLog_ = (homes / (name_ + ".log")).string();
  std::error_code ignored;
  fs::remove_all(home_, ignored);
  fs::remove(programLog_, ignored);
  fs::create_directories(home_, ignored);
  fs::create_directories(fs::path(BuildDir()) / "e2e-screenshots", ignored);
}

XSession::~XSession() {
  program_.kill();
  // Xvfb removes its lock file and socket when asked to end, so the display number is free again.
  server_.terminate(5s);
}

std::string XSession::MissingTool() {
  // Stops at the first tool not found in PATH, checking them in this order.
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (ChildProcess::FindInPath(tool).empty()) return tool;
  }
  return {};
}

bool XSession::startDisplay() {
  int fds[2];
  // Close-on-exec keeps the pipe out of children that are not handed it; the write end goes to the
  // server start together with -displayfd 3.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  bool started = server_.start({{"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                                Environment().entries(),
                                {},
                                fds[1]});
  // The parent's copy of the write end must be closed. Otherwise a server that dies before writing
  // would never produce end of input, and only the 30-second limit would end the read.
  close(fds[1]);
  std::string number = started ? ReadDisplayNumber(fds[0], 30s) : std::string();
  close(fds[0]);
  // Fails when the server did not start or never wrote its number; display_ is then left
  // unchanged.
  if (number.empty()) return false;
  display_ = ":" + number;
  // The number shows that the server accepts clients, but a real client connection is still
  // confirmed with xdotool.
  return waitForClients(10s);
}

bool XSession::startWindowManager() {
  if (ChildProcess::FindInPath("openbox").empty()) return false;
  // A display that has only just started can turn the window manager's first connection away (it
  // then exits at once, "Failed to open the display"): try again a few times.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!windowManager_.start({{"openbox", "--sm-disable"}, displayEnvironment(), home_ + "/openbox.log", -1})) {
      return false;
    }
    // It has taken the display once it names itself on the root window (_NET_SUPPORTING_WM_CHECK).
    auto end = std::chrono::steady_clock::now() + 30s;
    do {
      ChildProcess::Result result =
          ChildProcess::Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, displayEnvironment(), 10s);
      if (result.exitCode == 0 && result.output.find("window id") != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end && windowManager_.running());
    std::this_thread::sleep_for(500ms);
  }
  // Five starts without openbox announcing itself count as failure.
  return false;
}

bool XSession::startProgram(const std::string& path, const std::vector<std::string>& arguments) {
  Environment environment;
  environment.set("DISPLAY", display_);
  environment.set("HOME", home_);
  environment.set("SDL_VIDEODRIVER", "x11");
  // The real back end, and nothing from the tester's desktop that could move the documents folder.
  for (const char* name : {"VELMORA_BACKEND", "WAYLAND_DISPLAY", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"}) {
    environment.unset(name);
  }
  // The program's own choosers unless a test asks for the desktop's: the tester's desktop may have a
  // portal on its session bus.
  if (std::getenv("VELMORA_PORTAL") == nullptr) environment.set("VELMORA_PORTAL", "0");
  // Applied last, so a test's variable overrides any set above. The list is never cleared, so it
  // also applies to every later start.
  for (const auto& [name, value] : extraVariables_) environment.set(name, value);
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return program_.start({argv, environment.entries(), programLog_, -1});
}

bool XSession::waitForClients(std::chrono::seconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  // The do-while makes at least one attempt even with a zero deadline.
  do {
    if (xdotool({"getdisplaygeometry"}).exitCode == 0) return true;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::vector<std::string> XSession::displayEnvironment() const {
  Environment environment;
  environment.set("DISPLAY", display_);
  return environment.entries();
}

ChildProcess::Result XSession::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return ChildProcess::Run(argv, displayEnvironment(), kToolDeadline);
}

std::optional<XWindow> XSession::describe(const std::string& windowId) {
  ChildProcess::Result name = xdotool({"getwindowname", windowId});
  ChildProcess::Result geometry = xdotool({"getwindowgeometry", "--shell", windowId});
  // If either call fails, the window is dropped; a geometry key missing from the output becomes 0.
  if (name.exitCode != 0 || geometry.exitCode != 0) return std::nullopt;  // gone meanwhile
  auto value = [&](const char* key) { return static_cast<int>(ShellValue(geometry.output, key)); };
  ScreenRect frame{value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
  return XWindow{windowId, Trimmed(name.output), frame};
}

std::vector<XWindow> XSession::programWindows() {
  std::vector<XWindow> windows;
  if (!program_.running()) return windows;
  // Only visible windows whose process id is the program's are listed, returned as
  // whitespace-separated decimal ids.
  ChildProcess::Result ids = xdotool({"search", "--onlyvisible", "--pid", std::to_string(program_.pid())});
  std::istringstream lines(ids.output);
  std::string id;
  while (lines >> id) {
    // Windows that disappear before describe are skipped, so the result can be shorter than the id
    // list.
    if (std::optional<XWindow> window = describe(id)) windows.push_back(*window);
  }
  return windows;
}

std::vector<std::string> XSession::stackingOrder() {
  ChildProcess::Result result =
      ChildProcess::Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, displayEnvironment(), 10s);
  std::vector<std::string> ids;
  size_t hash = result.output.find('#');
  // Without a '#', as when the property is unset, the list is empty.
  if (hash == std::string::npos) return ids;
  std::istringstream list(result.output.substr(hash + 1));
  std::string item;
  // The ids are comma-separated after the '#'; stoul in base 16 reads " 0x400001" as 4194305.
  while (std::getline(list, item, ',')) {
    // xprop writes hexadecimal ids; xdotool's are decimal.
    ids.push_back(std::to_string(std::stoul(item, nullptr, 16)));
  }
  return ids;
}

std::string XSession::windowProperty(const std::string& windowId, const std::string& name) {
  return ChildProcess::Run({"xprop", "-id", windowId, name}, displayEnvironment(), 10s).output;
}

std::optional<XWindow> XSession::waitForWindow(const std::function<bool(const XWindow&)>& match,
                                               std::chrono::seconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  do {
    for (const XWindow& window : programWindows()) {
      // The first match in xdotool's order is returned.
      if (match(window)) return window;
    }
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < end && program_.running());
  return std::nullopt;
}

bool XSession::waitUntilGone(const std::string& windowId, std::chrono::seconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    bool shown = false;
    // A window counts as shown while its id is among the program's visible windows; once the
    // program has exited, the list is empty and the wait returns true.
    for (const XWindow& window : programWindows()) shown = shown || window.id == windowId;
    if (!shown) return true;
    std::this_thread::sleep_for(100ms);
  }
  // With a zero deadline this returns false without looking.
  return false;
}

void XSession::moveTo(ScreenPoint point) {
  // Without --sync, which waits for a movement that never comes when the pointer is there already;
  // the server keeps the order of the pointer and key events anyway.
  xdotool({"mousemove", X(point), Y(point)});
}

void XSession::click(ScreenPoint point) {
  moveTo(point);
  xdotool({"click", "1"});
}

void XSession::focusWindowUnderPointerIfNoneHasFocus() {
  // A zero exit from getwindowfocus means some window has the focus, and that focus is kept.
  if (xdotool({"getwindowfocus"}).exitCode == 0) return;
  ChildProcess::Result location = xdotool({"getmouselocation", "--shell"});
  std::string window = std::to_string(ShellValue(location.output, "WINDOW"));
  // The decimal id from getmouselocation is what windowfocus takes; --sync waits until the focus
  // has moved.
  xdotool({"windowfocus", "--sync", window});
}

void XSession::type(ScreenPoint pointer, const std::string& text) {
  moveTo(pointer);
  focusWindowUnderPointerIfNoneHasFocus();
  // Keys are sent 40 ms apart; "--" keeps text that starts with a dash from being read as an
  // option.
  xdotool({"type", "--delay", "40", "--", text});
}

void XSession::key(ScreenPoint pointer, const std::string& keyName) {
  moveTo(pointer);
  focusWindowUnderPointerIfNoneHasFocus();
  xdotool({"key", keyName});
}

std::optional<Screenshot> XSession::screenshot(const std::string& label) {
  std::string path = BuildDir() + "/e2e-screenshots/" + name_ + "-" + label + ".png";
  // "-window root" captures the whole screen, not only the program's windows.
  ChildProcess::Result result = ChildProcess::Run({"import", "-window", "root", path}, displayEnvironment(), kToolDeadline);
  // A failed capture gives nullopt without reading the file, which may still hold an older picture
  // under the same label.
  if (result.exitCode != 0) return std::nullopt;
  return Screenshot::Load(path);
}

}  // namespace e2e
