// The real desktop through SDL2: every visible top-level window is a borderless SDL window at the
// window's screen position, showing the window's surface. Only this file pair knows SDL.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;
typedef struct _XDisplay Display;

namespace backend {

class Sdl2Backend : public Backend {
 public:
  // nullptr when SDL's video cannot start (no display).
  static std::unique_ptr<Sdl2Backend> Open();
  ~Sdl2Backend() override;

  const char* name() const override { return "sdl2"; }
  SIZE screenSize() const override;

  void createWindow(HWND hwnd, const RECT& screenRect, WindowKind kind, gdi::Surface* surface, HWND owner) override;
  void destroyWindow(HWND hwnd) override;
  void showWindow(HWND hwnd, bool visible) override;
  void moveWindow(HWND hwnd, const RECT& screenRect) override;
  void raiseWindow(HWND hwnd) override;
  void focusWindow(HWND hwnd) override;
  void setTitle(HWND hwnd, const std::string& utf8) override;
  void setIcon(HWND hwnd, const ArgbImage* icon) override;
  std::string windowIdentifier(HWND hwnd) override;
  void present(HWND hwnd) override;
  void setCursor(const ArgbImage* cursor) override;
  void captureMouse(bool capture) override;
  void warpMouse(POINT screen) override;
  void wait(int timeoutMs) override;
  void wake() override;

 private:
  struct NativeWindow {
    SDL_Window* window = nullptr;
    gdi::Surface* surface = nullptr;
    bool visible = false;
    POINT origin{0, 0};  // where this layer last put the window
    uint32_t presentedAt = 0;     // ticks of the last present
    bool presentDeferred = false;  // changed, and shown at the next present after the interval
  };

  explicit Sdl2Backend(int wakeFd) : wakeFd_(wakeFd) {}
  // Waits until the desktop has events, wake() was called, or the time is up; true when the
  // desktop's connection became readable (or cannot be watched).
  bool waitForEvents(int timeoutMs);
  int desktopFd();
  // The X connection, once a window exists; nullptr on other desktops.
  Display* x11Display();
  // False when the desktop certainly sent nothing since SDL last pumped its events.
  bool desktopHasNews();
  void pumpDesktop();
  // Dispatches what SDL has queued, pumping it first when the desktop has something; true if any.
  bool takeDesktopEvents(bool desktopSpoke);
  void dispatch(const SDL_Event& event);
  void dispatchWindowEvent(const SDL_Event& event);
  void dispatchDrop(uint32_t windowId);
  HWND hwndFromId(uint32_t windowId) const;
  // A window-relative event position on the screen; the last one when the window is not ours.
  POINT screenPoint(uint32_t windowId, int x, int y);
  void presentRegion(NativeWindow& native, const gdi::Region& region);
  // Copies `part` of the target from `source` (rows of `sourceWidth` pixels, starting at part's corner).
  void copyPixels(const uint32_t* source, int sourceWidth, const SDL_Rect& part, SDL_Surface* target);

  std::unordered_map<HWND, NativeWindow> windows_;
  std::atomic<bool> wakePending_{false};
  // Other threads wake the UI thread through this eventfd, never through SDL: SDL's own wake-up talks
  // to the X server from the calling thread, which races with the UI thread destroying windows.
  int wakeFd_;
  Display* display_ = nullptr;
  bool x11Checked_ = false;
  uint32_t lastPumpTicks_ = 0;
  unsigned long requestsAtLastLook_ = 0;
  uint32_t quietAtTicks_ = 0;  // when the desktop's socket was last seen with nothing to read
  SDL_Cursor* cursor_ = nullptr;
  // When the desktop took the keyboard focus from our windows (0: it did not); see wait().
  uint32_t focusLostAt_ = 0;
  void deactivateIfFocusStaysAway();
  int waitLimit(int timeoutMs) const;
  // Milliseconds until a deferred present is due, or -1 when none waits.
  int untilDeferredPresent() const;
  POINT lastPointer_{0, 0};
  // Device pixels per pixel of the window system (1 or 2): windows, pointer and pictures scale together.
  int scale_ = 1;
  // The files of a drop in progress (SDL_DROPBEGIN ... SDL_DROPCOMPLETE).
  std::vector<std::string> droppedPaths_;
};

}  // namespace backend
