// A private X display (Xvfb) with one program on it, driven like a user would with xdotool:
// find the program's windows, move the pointer, click, type, press keys and take screenshots.
// Without a window manager the keyboard goes to the window under the pointer, so typing first
// moves the pointer over the window that should get the keys. A window that took the input focus
// for itself hands it to nobody when it closes (no manager picks the next one); before typing, the
// session then gives it to the window under the pointer, as a focus-follows-mouse manager would.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/Screenshot.h"

namespace e2e {

// A visible top-level window of the program.
struct XWindow {
  std::string id;
  std::string name;
  ScreenRect frame;
};

class XSession {
 public:
  // `name` keeps this session's home folder and screenshots apart from other tests'.
  explicit XSession(std::string name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The first tool that is missing (Xvfb, xdotool, import), or empty when all are there.
  static std::string MissingTool();

  bool startDisplay();
  // A real window manager (openbox) on the display, as on a user's desktop; true once it runs.
  bool startWindowManager();
  // Starts the program with a private HOME on this display and the real (SDL2) back end; a program
  // started before must have ended.
  bool startProgram(const std::string& path, const std::vector<std::string>& arguments = {});
  // Gives the next started program this environment variable as well.
  void setProgramVariable(const std::string& name, const std::string& value) { extraVariables_.push_back({name, value}); }
  ChildProcess& program() { return program_; }
  const std::string& home() const { return home_; }
  const std::string& programLog() const { return programLog_; }

  std::vector<XWindow> programWindows();
  // The window manager's stacking order, bottom first (_NET_CLIENT_LIST_STACKING), as window ids.
  std::vector<std::string> stackingOrder();
  // One X property of a window as xprop prints it ("NAME(TYPE) = value").
  std::string windowProperty(const std::string& windowId, const std::string& name);
  std::optional<XWindow> waitForWindow(const std::function<bool(const XWindow&)>& match,
                                       std::chrono::seconds deadline);
  bool waitUntilGone(const std::string& windowId, std::chrono::seconds deadline);

  void moveTo(ScreenPoint point);
  void click(ScreenPoint point);
  // Types into the window under `pointer`, slowly enough for non-ASCII characters to arrive.
  void type(ScreenPoint pointer, const std::string& text);
  void key(ScreenPoint pointer, const std::string& keyName);
  // Saves the whole screen as <build>/e2e-screenshots/<name>-<label>.png and reads it back; a later
  // screenshot with the same label replaces it, so a polled one shows the last state seen.
  std::optional<Screenshot> screenshot(const std::string& label);

 private:
  ChildProcess::Result xdotool(const std::vector<std::string>& arguments);
  std::optional<XWindow> describe(const std::string& windowId);
  void focusWindowUnderPointerIfNoneHasFocus();
  std::vector<std::string> displayEnvironment() const;
  // True once a client can open the display and talk to the server.
  bool waitForClients(std::chrono::seconds deadline);

  std::vector<std::pair<std::string, std::string>> extraVariables_;
  std::string name_;
  std::string display_;
  std::string home_;
  std::string programLog_;
  ChildProcess server_;
  ChildProcess program_;
  ChildProcess windowManager_;
};

}  // namespace e2e
