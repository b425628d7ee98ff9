// The scale windows are shown at: our own setting first, then the desktop's.
#include <gtest/gtest.h>

#include "platform/backend/DisplayScale.h"

namespace {

TEST(DisplayScale, OwnSettingThenGdkScaleThenXftDpi) {
  struct Case {
    const char* velmora;
    const char* gdk;
    const char* resources;
    int expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "", 1},
      {"2", nullptr, "", 2},
      {"1", "2", "Xft.dpi:\t192\n", 1},  // our setting wins over the desktop's
      {nullptr, "2", "Xft.dpi:\t96\n", 2},
      {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
      {nullptr, nullptr, "Xft.dpi: 191.9\n", 1},
      {nullptr, nullptr, "Xft.dpi:\t288\n", 2},  // only whole scales 1 and 2
      {"3", "0", "Xft.dpi:\t200\n", 2},         // values other than 1 or 2 leave it to the next source
      {"x", nullptr, "Xft.dpi:\tlots\n", 1},
      {nullptr, nullptr, "MyXft.dpi:\t192\n", 1},
  };
  for (const Case& c : cases) {
    backend::ScaleSettings settings{c.velmora, c.gdk, c.resources};
    EXPECT_EQ(backend::ChooseDisplayScale(settings), c.expected)
        << (c.velmora ? c.velmora : "-") << " " << (c.gdk ? c.gdk : "-") << " " << c.resources;
  }
}

}  // namespace
