// The focus mark on the main window's skin buttons and radio buttons: shown on the control with the
// keyboard focus, gone from it once the focus moves on.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "res/resource.h"

namespace uitest {
namespace {

std::vector<COLORREF> PixelsOf(HWND hwnd) {
  ::UpdateWindow(::GetAncestor(hwnd, GA_ROOT));
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  HDC hdc = ::GetDC(hwnd);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) pixels.push_back(::GetPixel(hdc, x, y));
  }
  ::ReleaseDC(hwnd, hdc);
  return pixels;
}

// Pixels changed to their exact inverse, and pixels changed otherwise.
std::pair<size_t, size_t> Changes(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after) {
  std::pair<size_t, size_t> changes{0, 0};
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    if (after[i] == (before[i] ^ 0xFFFFFF)) {
      ++changes.first;
    } else {
      ++changes.second;
    }
  }
  return changes;
}

using FocusMarkTest = MainDialogTest;

TEST_F(FocusMarkTest, TheControlWithTheKeyboardFocusAloneShowsADottedMark) {
  const int controls[] = {IDC_OPEN_FILE, IDC_MONO, IDC_STEREO, IDC_HELP_BUTTON};
  std::vector<std::vector<COLORREF>> unfocused;
  std::vector<Step> steps;
  steps.push_back([&](HWND dlg) {
    ::SetFocus(::GetDlgItem(dlg, IDC_SOURCE_EDIT));
    for (int id : controls) unfocused.push_back(PixelsOf(::GetDlgItem(dlg, id)));
  });
  for (size_t focused = 0; focused < std::size(controls); ++focused) {
    steps.push_back([&, focused](HWND dlg) { ::SetFocus(::GetDlgItem(dlg, controls[focused])); });
    steps.push_back([&, focused](HWND dlg) {
      for (size_t i = 0; i < std::size(controls); ++i) {
        std::pair<size_t, size_t> changes = Changes(unfocused[i], PixelsOf(::GetDlgItem(dlg, controls[i])));
        if (i == focused) {
          // A dotted outline: a few dozen inverted pixels, nothing else touched.
          EXPECT_GT(changes.first, 20u) << "no mark on control " << controls[i];
          EXPECT_EQ(changes.second, 0u) << "control " << controls[i];
        } else {
          EXPECT_EQ(changes, std::make_pair(size_t{0}, size_t{0})) << "a mark left on control " << controls[i]
                                                                     << " with the focus on " << controls[focused];
        }
      }
    });
  }
  steps.push_back([](HWND) { QueueKey(VK_ESCAPE); });
  RunMainDialog(std::move(steps));
}

}  // namespace
}  // namespace uitest
