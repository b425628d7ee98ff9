/*
 * Shows the newest frame of a VideoFrameStore in a child window of an owner. Style, rectangle and
 * visibility are kept in members while there is no window, and they are applied when SetOwner
 * creates one. The window keeps `this` in GWLP_USERDATA so that WindowProc can find the object.
 * Detach clears that pointer and the store's repaint target before the handle goes. The streaming
 * thread posts kRepaintMessage; the UI thread then invalidates the window, and Paint draws the
 * frame under the store's lock.
 */
#include "platform/dshow/VideoWindow.h"

#include <mutex>

#include "platform/dshow/PicturePlacement.h"

namespace dshow {

namespace {

constexpr const char* kClassName = "VelmoraVideoRenderer";
// Posted by the streaming thread through the frame store; only ever sent to this class's windows.
constexpr UINT kRepaintMessage = WM_USER + 0x100;

}  // namespace

VideoWindow::VideoWindow(VideoFrameStore& store) : m_store(store) {}

VideoWindow::~VideoWindow() { Destroy(); }

// A null owner destroys the window but keeps the settings. A window that already exists is only
// moved to the new owner. Otherwise the class is registered once per process and the window is
// created.
bool VideoWindow::SetOwner(HWND owner) {
  if (!owner) {
    Destroy();
    m_owner = nullptr;
    return true;
  }
  if (!IsWindow(owner)) return false;
  m_owner = owner;
  if (m_hwnd) {
    SetParent(m_hwnd, owner);
    return true;
  }
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = &VideoWindow::WindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
  });
  // The window is created hidden and shown only after its user data and repaint target are set.
  // Without that, early messages would find no object.
  m_hwnd = CreateWindowEx(0, kClassName, "", static_cast<DWORD>(m_style | WS_CHILD) & ~WS_VISIBLE, m_rect.left,
                          m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, owner, nullptr,
                          nullptr, nullptr);
  if (!m_hwnd) return false;
  // Until this line WindowProc sees a null pointer and passes every message to DefWindowProc.
  SetWindowLongPtr(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_store.SetRepaintTarget(m_hwnd, kRepaintMessage);
  // SW_SHOWNA shows the window without taking activation from the owner.
  if (m_visible) ShowWindow(m_hwnd, SW_SHOWNA);
  return true;
}

void VideoWindow::SetVisible(bool visible) {
  m_visible = visible;
  if (m_hwnd) ShowWindow(m_hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void VideoWindow::SetPosition(RECT rect) {
  m_rect = rect;
  if (m_hwnd) {
    SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void VideoWindow::SetStyle(LONG style) {
  // Visibility belongs to put_Visible; the window stays a child of its owner.
  m_style = static_cast<LONG>(static_cast<DWORD>(style) & ~WS_VISIBLE);
  if (m_hwnd) {
    DWORD visible = m_visible ? WS_VISIBLE : 0;
    SetWindowLong(m_hwnd, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(m_style) | WS_CHILD | visible));
  }
}

// Detach runs before DestroyWindow, so WM_NCDESTROY finds no object and does not detach a second
// time.
void VideoWindow::Destroy() {
  if (!m_hwnd) return;
  HWND hwnd = m_hwnd;
  Detach();
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

void VideoWindow::Detach() {
  // The store forgets the window first, so no frame posts to a handle that is going away.
  m_store.SetRepaintTarget(nullptr, 0);
  if (m_hwnd && IsWindow(m_hwnd)) SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
  m_hwnd = nullptr;
}

// Mouse and keyboard messages, taken as the two Windows message ranges.
bool VideoWindow::IsInputMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

LRESULT CALLBACK VideoWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<VideoWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  // When m_drain is set, input is posted on to it and not handled here.
  if (IsInputMessage(message) && self->m_drain) {
    PostMessage(self->m_drain, message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case kRepaintMessage:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
      self->Paint(hwnd);
      return 0;
    case WM_NCDESTROY:
      // The owner is being destroyed and takes this child with it.
      self->Detach();
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Draws the frame into the rectangle that PlacePicture returns for the client area and the pixel
// aspect ratio. Only the client area outside that rectangle is painted black.
void VideoWindow::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  bool painted = m_store.WithFrame([&](const VideoFrame& frame) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.width;
    info.bmiHeader.biHeight = -frame.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    RECT picture = PlacePicture(frame.width, frame.height, frame.parN, frame.parD, client);
    // Black bars around the picture; the picture itself is drawn once, without flicker.
    HRGN bars = CreateRectRgnIndirect(&client);
    HRGN inside = CreateRectRgnIndirect(&picture);
    // The bars are the client rectangle minus the picture. A picture that fills the client area
    // leaves an empty region.
    CombineRgn(bars, bars, inside, RGN_DIFF);
    FillRgn(hdc, bars, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(inside);
    DeleteObject(bars);
    StretchDIBits(hdc, picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top, 0, 0,
                  frame.width, frame.height, frame.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  });
  // Before any frame has arrived, the whole client area is black.
  if (!painted) FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(hwnd, &ps);
}

}  // namespace dshow
