/*
 * Keeps a window's derived state current. The client rectangle comes from WM_NCCALCSIZE, and
 * WM_SIZE and WM_MOVE are sent from it. The native top-level window is created on demand, with its
 * owner's native window made first.
 */
#include "platform/win/WindowUpdate.h"

#include <algorithm>

#include "platform/win/Geometry.h"
#include "platform/win/PopupKind.h"
#include "platform/win/WindowSystem.h"

namespace win {

// The handler receives the window rect in parent coordinates and returns the client rect in those
// same coordinates. That result is made window-relative and clamped inside the window. Rect
// {10,10,110,60} with a returned {13,32,107,57} gives client {3,22,97,47}.
void RecalcClientRect(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w) return;
  RECT rc = w->rect;
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  w = Sys().find(hwnd);
  if (!w) return;
  RECT client{rc.left - w->rect.left, rc.top - w->rect.top, rc.right - w->rect.left, rc.bottom - w->rect.top};
  client.left = std::clamp<LONG>(client.left, 0, w->width());
  client.top = std::clamp<LONG>(client.top, 0, w->height());
  client.right = std::clamp<LONG>(client.right, client.left, w->width());
  client.bottom = std::clamp<LONG>(client.bottom, client.top, w->height());
  w->client = client;
}

void SendSize(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w) return;
  RECT c = w->clientArea();
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
}

void SendMove(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w) return;
  RECT c = w->clientInParent();
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
}

// WM_SIZE is sent before WM_MOVE.
void SendSizeAndMove(HWND hwnd) {
  SendSize(hwnd);
  SendMove(hwnd);
}

void EnsureNativeWindow(HWND hwnd) {
  Window* w = Sys().find(hwnd);
  if (!w || w->isChild() || w->hasNativeWindow) return;
  // The flag is set before the owner is handled or anything is created, so repeated or re-entrant
  // calls create the native window only once.
  w->hasNativeWindow = true;
  // The owner is made first, so the desktop can be told which window this one belongs to.
  if (w->owner) EnsureNativeWindow(w->owner);
  Sys().backend->createWindow(hwnd, w->rect, NativeKindOf(*w), w->surface.get(), w->owner);
  Sys().backend->setTitle(hwnd, w->text);
}

}  // namespace win
