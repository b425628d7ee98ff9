// bench_wake_floor SECONDS
// Wakes 100 times a second, as a window with a 10 ms timer does, and does nothing else: what such a
// program cannot help costing on this machine at this moment. window_cpu prints it beside the
// program's own figures.
#include <poll.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 2;
  }
  const int kPeriodMs = 10;
  for (int tick = 0; tick < std::atoi(argv[1]) * (1000 / kPeriodMs); ++tick) poll(nullptr, 0, kPeriodMs);
  return 0;
}
