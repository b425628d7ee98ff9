#include "platform/backend/Sdl2Backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/DisplayScale.h"
#include "platform/backend/SdlKeyMap.h"
#include "platform/win/Desktop.h"

namespace backend {
namespace {

// SDL talks to an input method over D-Bus besides the X server: it is pumped now and then regardless.
constexpr uint32_t kPumpAnywayMs = 100;
// Each present waits for the X server to take the pixels. Changes that come faster than a screen
// shows them (the position text changes on every tick of the window's timer while playing, and the
// picture in between) are gathered instead.
constexpr uint32_t kPresentIntervalMs = 16;

SDL_Surface* SurfaceFromImage(const ArgbImage& image) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32,
                                            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

win::MouseButton ButtonFromSdl(uint8_t button) {
  if (button == SDL_BUTTON_RIGHT) return win::MouseButton::Right;
  if (button == SDL_BUTTON_MIDDLE) return win::MouseButton::Middle;
  return win::MouseButton::Left;
}

Uint32 FlagsFor(WindowKind kind) {
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (kind == WindowKind::PopupMenu) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  if (kind == WindowKind::Tooltip) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
  return flags;
}

// The desktop's own video driver. SDL would otherwise fall back to drivers that show nothing
// (offscreen, dummy), and the program would run with no window a user can see.
const char* DesktopDriver() {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted != nullptr && (std::strcmp(wanted, "x11") == 0 || std::strcmp(wanted, "wayland") == 0)) return wanted;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && wayland != nullptr && *wayland != '\0') return "wayland";
  return "x11";
}

// The X server's resource string (Xft.dpi lives there); empty on other desktops.
std::string XResources(const char* driver) {
  if (std::strcmp(driver, "x11") != 0) return std::string();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::string();
  const char* resources = XResourceManagerString(display);
  std::string text = resources ? resources : "";
  XCloseDisplay(display);
  return text;
}

// Every pixel of `image` as a square of scale x scale pixels.
ArgbImage ScaledImage(const ArgbImage& image, int scale) {
  ArgbImage scaled;
  scaled.width = image.width * scale;
  scaled.height = image.height * scale;
  scaled.hotspot = POINT{image.hotspot.x * scale, image.hotspot.y * scale};
  scaled.pixels.resize(static_cast<size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) {
      scaled.pixels[static_cast<size_t>(y) * scaled.width + x] = image.at(x / scale, y / scale);
    }
  }
  return scaled;
}

}  // namespace

std::unique_ptr<Sdl2Backend> Sdl2Backend::Open() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event that nothing here reads, leaving a program
  // that cannot be stopped; the default actions end it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An X server that has only just started may refuse the first connection; try a few times.
  const int kAttempts = 5;
  const char* driver = DesktopDriver();
  const char* display = std::getenv(std::strcmp(driver, "wayland") == 0 ? "WAYLAND_DISPLAY" : "DISPLAY");
  if (display == nullptr || *display == '\0') return nullptr;  // nothing to try
  setenv("SDL_VIDEODRIVER", driver, 1);
  // On X11 SDL would show window surfaces through an OpenGL texture: the whole window is uploaded and
  // drawn for every update however small, and without a GPU driver that is Mesa's software renderer
  // (about 90 MB resident, a fifth of a core for a window that only updates its position text).
  // X11's own path sends just the changed rectangles through shared memory.
  if (std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (int attempt = 1;; ++attempt) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) break;
    if (attempt == kAttempts) {
      std::fprintf(stderr, "velmora: the display cannot be used: %s\n", SDL_GetError());
      return nullptr;
    }
    SDL_Delay(200);
  }
  int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd < 0) {
    SDL_Quit();
    return nullptr;
  }
  SDL_StartTextInput();
  auto opened = std::unique_ptr<Sdl2Backend>(new Sdl2Backend(wakeFd));
  opened->scale_ = ChooseDisplayScale(ScaleSettings{std::getenv("VELMORA_SCALE"), std::getenv("GDK_SCALE"),
                                                    XResources(driver)});
  return opened;
}

Sdl2Backend::~Sdl2Backend() {
  for (auto& [hwnd, native] : windows_) SDL_DestroyWindow(native.window);
  if (cursor_) SDL_FreeCursor(cursor_);
  close(wakeFd_);
  SDL_Quit();
}

SIZE Sdl2Backend::screenSize() const {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) return SIZE{1024 / scale_, 768 / scale_};
  return SIZE{bounds.w / scale_, bounds.h / scale_};
}

void Sdl2Backend::createWindow(HWND hwnd, const RECT& rc, WindowKind kind, gdi::Surface* surface, HWND owner) {
  int w = std::max<int>(1, rc.right - rc.left);
  int h = std::max<int>(1, rc.bottom - rc.top);
  auto ownerIt = owner ? windows_.find(owner) : windows_.end();
  bool dialog = kind == WindowKind::Normal && ownerIt != windows_.end();
  // The window type is read when the X window is made; without it a window manager treats a dialog
  // as a main window of its own and lets one click on its owner cover it.
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  SDL_Window* window =
      SDL_CreateWindow("", rc.left * scale_, rc.top * scale_, w * scale_, h * scale_, FlagsFor(kind));
  if (!window) return;
  if (surface) surface->setScale(scale_);
  // WM_TRANSIENT_FOR: stacked above its owner and kept out of the task bar.
  if (dialog) SDL_SetWindowModalFor(window, ownerIt->second.window);
  windows_[hwnd] = NativeWindow{window, surface, false, POINT{rc.left, rc.top}};
}

void Sdl2Backend::destroyWindow(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  SDL_DestroyWindow(it->second.window);
  windows_.erase(it);
}

void Sdl2Backend::showWindow(HWND hwnd, bool visible) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  it->second.visible = visible;
  if (visible) {
    SDL_ShowWindow(it->second.window);
    it->second.surface->markAllDirty();
  } else {
    SDL_HideWindow(it->second.window);
  }
}

void Sdl2Backend::moveWindow(HWND hwnd, const RECT& rc) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  int w = std::max<int>(1, rc.right - rc.left);
  int h = std::max<int>(1, rc.bottom - rc.top);
  int oldW = 0;
  int oldH = 0;
  SDL_GetWindowSize(it->second.window, &oldW, &oldH);
  if (oldW != w * scale_ || oldH != h * scale_) {
    SDL_SetWindowSize(it->second.window, w * scale_, h * scale_);
    it->second.surface->markAllDirty();
  }
  SDL_SetWindowPosition(it->second.window, rc.left * scale_, rc.top * scale_);
  it->second.origin = POINT{rc.left, rc.top};
  // Motion events already on their way were measured against the old position; turned into screen
  // points with the new one they would move a dragged window twice as far. Later events are exact.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void Sdl2Backend::raiseWindow(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end() && it->second.visible) SDL_RaiseWindow(it->second.window);
}

void Sdl2Backend::focusWindow(HWND hwnd) {
  auto it = windows_.find(hwnd);
  // Without a window manager nobody hands the keyboard to the window that became active: take it.
  if (it != windows_.end() && it->second.visible) SDL_SetWindowInputFocus(it->second.window);
}

void Sdl2Backend::setTitle(HWND hwnd, const std::string& utf8) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) SDL_SetWindowTitle(it->second.window, utf8.c_str());
}

void Sdl2Backend::setIcon(HWND hwnd, const ArgbImage* icon) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || !icon) return;
  SDL_Surface* surface = SurfaceFromImage(*icon);
  if (!surface) return;
  SDL_SetWindowIcon(it->second.window, surface);
  SDL_FreeSurface(surface);
}

void Sdl2Backend::presentRegion(NativeWindow& native, const gdi::Region& region) {
  SDL_Surface* target = SDL_GetWindowSurface(native.window);
  if (!target) return;
  const gdi::Surface& source = *native.surface;
  int maxW = std::min(source.width(), target->w / scale_);
  int maxH = std::min(source.height(), target->h / scale_);
  std::vector<SDL_Rect> rects;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  for (const RECT& r : region.rects()) {
    RECT part{std::max<LONG>(0, r.left), std::max<LONG>(0, r.top), std::min<LONG>(maxW, r.right),
              std::min<LONG>(maxH, r.bottom)};
    if (part.right <= part.left || part.bottom <= part.top) continue;
    const SDL_Rect shown{static_cast<int>(part.left) * scale_, static_cast<int>(part.top) * scale_,
                         static_cast<int>(part.right - part.left) * scale_,
                         static_cast<int>(part.bottom - part.top) * scale_};
    const gdi::DeviceImage* device = source.deviceImage();
    if (device != nullptr) {
      copyPixels(device->row(shown.y) + shown.x, device->width(), shown, target);
    } else {
      copyPixels(source.row(part.top) + part.left, source.width(), shown, target);
    }
    rects.push_back(shown);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(native.window, rects.data(), static_cast<int>(rects.size()));
}

void Sdl2Backend::copyPixels(const uint32_t* source, int sourceWidth, const SDL_Rect& part, SDL_Surface* target) {
  auto* dst = static_cast<uint8_t*>(target->pixels) + part.y * target->pitch + part.x * target->format->BytesPerPixel;
  SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888, source, sourceWidth * 4, target->format->format, dst,
                    target->pitch);
}

void Sdl2Backend::present(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  NativeWindow& native = it->second;
  native.presentDeferred = false;
  if (!native.visible || !native.surface->hasDirty()) return;
  const uint32_t now = SDL_GetTicks();
  if (now - native.presentedAt < kPresentIntervalMs) {
    native.presentDeferred = true;
    return;
  }
  native.presentedAt = now;
  presentRegion(native, native.surface->takeDirty());
}

int Sdl2Backend::untilDeferredPresent() const {
  int until = -1;
  const uint32_t now = SDL_GetTicks();
  for (const auto& [hwnd, native] : windows_) {
    if (!native.presentDeferred || !native.visible || !native.surface->hasDirty()) continue;
    const uint32_t since = now - native.presentedAt;
    const int left = since >= kPresentIntervalMs ? 0 : static_cast<int>(kPresentIntervalMs - since);
    until = until < 0 ? left : std::min(until, left);
  }
  return until;
}

void Sdl2Backend::setCursor(const ArgbImage* image) {
  if (!image) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // Bitmaps grow by whole pixels with the windows.
  ArgbImage scaled = scale_ == 1 ? ArgbImage() : ScaledImage(*image, scale_);
  const ArgbImage& shown = scale_ == 1 ? *image : scaled;
  SDL_Surface* surface = SurfaceFromImage(shown);
  SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, shown.hotspot.x, shown.hotspot.y) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (!cursor) return;
  SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
}

void Sdl2Backend::captureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

void Sdl2Backend::warpMouse(POINT screen) { SDL_WarpMouseGlobal(screen.x * scale_, screen.y * scale_); }

HWND Sdl2Backend::hwndFromId(uint32_t windowId) const {
  for (const auto& [hwnd, native] : windows_) {
    if (SDL_GetWindowID(native.window) == windowId) return hwnd;
  }
  return nullptr;
}

void Sdl2Backend::dispatchWindowEvent(const SDL_Event& event) {
  HWND hwnd = hwndFromId(event.window.windowID);
  if (!hwnd) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: win::DesktopCloseRequest(hwnd); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focusLostAt_ = 0;
      win::DesktopActivateApp(true);
      win::DesktopActivateWindow(hwnd);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLostAt_ = SDL_GetTicks() | 1; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      auto it = windows_.find(hwnd);
      if (it == windows_.end()) break;
      it->second.surface->markAllDirty();
      present(hwnd);
      break;
    }
    default: break;
  }
}

POINT Sdl2Backend::screenPoint(uint32_t windowId, int x, int y) {
  HWND hwnd = hwndFromId(windowId);
  if (hwnd) {
    const POINT& origin = windows_[hwnd].origin;
    // Device pixels to the windows' own; floored, so a captured pointer left of the window stays left.
    auto logical = [this](int device) { return device >= 0 ? device / scale_ : -((-device + scale_ - 1) / scale_); };
    lastPointer_ = POINT{origin.x + logical(x), origin.y + logical(y)};
  }
  return lastPointer_;
}

void Sdl2Backend::dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      win::DesktopMouseMove(screenPoint(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A click in one of our windows means the user is here, whatever the focus events said.
      focusLostAt_ = 0;
      win::DesktopMouseButton(ButtonFromSdl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                              screenPoint(event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL: win::DesktopMouseWheel(event.wheel.y * 120, lastPointer_); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (UINT vk = VirtualKeyFromSdl(event.key.keysym.sym)) win::DesktopKey(vk, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT: win::DesktopText(event.text.text); break;
    case SDL_WINDOWEVENT: dispatchWindowEvent(event); break;
    case SDL_DROPBEGIN: droppedPaths_.clear(); break;
    case SDL_DROPFILE:
      if (event.drop.file) droppedPaths_.emplace_back(event.drop.file);
      SDL_free(event.drop.file);
      break;
    case SDL_DROPCOMPLETE: dispatchDrop(event.drop.windowID); break;
    default: break;
  }
}

// SDL tells the window but not where in it; the pointer is over it while the user lets go.
void Sdl2Backend::dispatchDrop(uint32_t windowId) {
  std::vector<std::string> paths;
  paths.swap(droppedPaths_);
  HWND hwnd = hwndFromId(windowId);
  if (!hwnd || paths.empty()) return;
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  win::DesktopDropFiles(hwnd, POINT{x / scale_, y / scale_}, paths);
}

void Sdl2Backend::wait(int timeoutMs) {
  bool any = takeDesktopEvents(false);
  if (!any && timeoutMs != 0) {
    bool desktopSpoke = waitForEvents(waitLimit(timeoutMs));
    if (desktopSpoke || SDL_GetTicks() - lastPumpTicks_ >= kPumpAnywayMs) takeDesktopEvents(desktopSpoke);
  }
  deactivateIfFocusStaysAway();
}

bool Sdl2Backend::takeDesktopEvents(bool desktopSpoke) {
  bool any = false;
  // Handling an event can make SDL queue more (a shown window reports itself): look again until a
  // round brings nothing.
  for (;;) {
    if (desktopSpoke || desktopHasNews()) pumpDesktop();
    desktopSpoke = false;
    SDL_Event event;
    bool round = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      dispatch(event);
      round = true;
    }
    if (!round) return any;
    any = true;
  }
}

void Sdl2Backend::pumpDesktop() {
  SDL_PumpEvents();
  lastPumpTicks_ = SDL_GetTicks();
  // SDL's pump reads until Xlib has nothing queued and its output is sent.
  if (Display* display = x11Display()) requestsAtLastLook_ = XNextRequest(display);
}

// Pumping SDL's events walks all of its machinery and reads the X connection several times; a
// timer's tick that finds nothing new from the desktop (the usual case) skips it.
bool Sdl2Backend::desktopHasNews() {
  Display* display = x11Display();
  if (!display || SDL_GetTicks() - lastPumpTicks_ >= kPumpAnywayMs) return true;
  // XCB reads events off the socket while it sends requests or waits for replies, and keeps them
  // where polling the socket cannot see them. With no request since the last full look it read
  // nothing, and a quiet socket is then enough.
  if (XEventsQueued(display, QueuedAlready) == 0 && XNextRequest(display) == requestsAtLastLook_) {
    // A message loop looks several times between two waits; one look at the socket per millisecond
    // is enough to keep the desktop's input ahead of timers and painting.
    if (quietAtTicks_ == SDL_GetTicks()) return false;
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    if (poll(&socket, 1, 0) == 0) {
      quietAtTicks_ = SDL_GetTicks();
      return false;
    }
  }
  int queued = XEventsQueued(display, QueuedAfterFlush);
  requestsAtLastLook_ = XNextRequest(display);
  return queued > 0;
}

std::string Sdl2Backend::windowIdentifier(HWND hwnd) {
  auto found = windows_.find(hwnd);
  if (found == windows_.end()) return {};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(found->second.window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  char text[32];
  std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(info.info.x11.window));
  return text;
}

Display* Sdl2Backend::x11Display() {
  if (display_ || windows_.empty() || x11Checked_) return display_;
  x11Checked_ = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(windows_.begin()->second.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
  return display_;
}

int Sdl2Backend::desktopFd() {
  Display* display = x11Display();
  return display ? ConnectionNumber(display) : -1;
}

bool Sdl2Backend::waitForEvents(int timeoutMs) {
  // Without the desktop's connection to watch (no window yet, or not X11), look again every 10 ms.
  const int kFallbackMs = 10;
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {desktopFd(), POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  int limit = timeoutMs;
  if (count == 1 && (limit < 0 || limit > kFallbackMs)) limit = kFallbackMs;
  poll(fds, static_cast<nfds_t>(count), limit);
  if (count == 2 && fds[1].revents == 0) quietAtTicks_ = SDL_GetTicks();
  uint64_t value = 0;
  if (fds[0].revents != 0 && read(wakeFd_, &value, sizeof(value)) > 0) wakePending_ = false;
  return count == 1 || fds[1].revents != 0;
}

// Without a window manager (Xvfb) the X server moves the focus away and back around pointer grabs
// and popups, so a press on a button can arrive as "focus lost" before its release. Deactivating at
// once would cancel the press. The application is deactivated only when none of our windows has
// regained the focus, and no click has reached them, for a moment after the loss.
void Sdl2Backend::deactivateIfFocusStaysAway() {
  const uint32_t kGraceMs = 300;
  if (focusLostAt_ == 0) return;
  if (SDL_GetKeyboardFocus()) {
    focusLostAt_ = 0;
    return;
  }
  if (SDL_GetTicks() - focusLostAt_ < kGraceMs) return;
  focusLostAt_ = 0;
  win::DesktopActivateApp(false);
}

int Sdl2Backend::waitLimit(int timeoutMs) const {
  const int kFocusCheckMs = 50;
  int limit = timeoutMs;
  for (int bound : {focusLostAt_ != 0 ? kFocusCheckMs : -1, untilDeferredPresent()}) {
    if (bound >= 0 && (limit < 0 || limit > bound)) limit = bound;
  }
  return limit;
}

void Sdl2Backend::wake() {
  if (wakePending_.exchange(true)) return;
  uint64_t one = 1;
  if (write(wakeFd_, &one, sizeof(one)) < 0) wakePending_ = false;
}

}  // namespace backend
