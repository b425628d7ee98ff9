/*
 * Each message goes to the handler first and is dispatched only on Pass. idle runs when a peek
 * finds the queue empty, and capture is checked again after it. WM_QUIT is posted again with its
 * exit code.
 */
#include "platform/win/ModalLoop.h"

namespace win {

void RunCaptureLoop(HWND hwnd, const std::function<LoopStep(const MSG&)>& handle, const std::function<void()>& idle) {
  SetCapture(hwnd);
  MSG msg;
  while (GetCapture() == hwnd && IsWindow(hwnd)) {
    if (idle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      idle();
      if (GetCapture() != hwnd || !IsWindow(hwnd)) break;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    LoopStep step = handle(msg);
    if (step == LoopStep::Done) break;
    if (step == LoopStep::Pass) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace win
