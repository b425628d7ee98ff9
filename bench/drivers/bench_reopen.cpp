// bench_reopen FILE OPENS
// Opens FILE again and again the way the main window does (a new graph each time, the old one
// released first), plays each for a second, and prints the resident memory after each open: memory
// that grows with every open is a leak. Needs VELMORA_BACKEND=headless where there is no display.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/common/PreviewHarness.h"

namespace {

// The main window's picture area in pixels.
constexpr int kPictureWidth = 432;
constexpr int kPictureHeight = 350;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: %s FILE OPENS\n", argv[0]);
    return 2;
  }
  PreviewHarness preview(kPictureWidth, kPictureHeight);
  std::printf("resident_kb_after_open:");
  for (int open = 0; open < std::atoi(argv[2]); ++open) {
    preview.Graph().ReleaseGraph();
    if (!preview.Open(argv[1])) return 1;
    preview.Graph().Play();
    preview.PumpFor(std::chrono::seconds(1));
    preview.Graph().Pause();
    preview.PumpPending();
    std::printf(" %ld", ResidentKb());
    std::fflush(stdout);
  }
  std::printf("\n");
  return 0;
}
