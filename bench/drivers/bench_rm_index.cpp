// bench_rm_index RM_FILE AVI_FILE
// bench_rm_index --scan RM_FILE
// Seeking in a RealMedia file without an index, against the same content in AVI, in the paused
// preview as the main window runs it: the time the background scan takes to build the index after the
// file opens, and the time from SetPositions to a position at 90 % until its picture is painted: in
// the AVI, in the RealMedia file for the first seek a second after the index arrived and for the seeks
// after that. Prints one line of figures on stdout, with the number of sources reading the RealMedia
// file without its index when the index was ready and a second later, before the first seek. With
// --scan, only the time the scan takes from opening the file until its index is built.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/PreviewHarness.h"
#include "platform/dshow/RealMediaIndex.h"

namespace {

constexpr int kPictureWidth = 432;
constexpr int kPictureHeight = 350;
constexpr std::chrono::seconds kPaintTimeout{300};
constexpr std::chrono::milliseconds kIdleAfterIndex{1000};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// SetPositions until the new picture is painted (ms); negative when it never was.
double TimeSeek(PreviewHarness& preview, LONGLONG targetMs) {
  preview.PumpPending();
  const auto start = std::chrono::steady_clock::now();
  preview.Graph().SeekToMs(targetMs);
  bool painted = preview.WaitForPaint(kPaintTimeout);
  double ms = MsSince(start);
  LONGLONG landedMs = preview.Graph().GetCurrentPosition() / 10000;
  std::fprintf(stderr, "seek to %lld ms: %s after %.1f ms, position %lld ms\n", static_cast<long long>(targetMs),
               painted ? "painted" : "NOT painted", ms, static_cast<long long>(landedMs));
  return painted ? ms : -1;
}

LONGLONG PercentOf(PreviewHarness& preview, int percent) {
  return preview.Graph().GetDuration() / 10000 * percent / 100;
}

int ScanOnly(const char* path) {
  const auto start = std::chrono::steady_clock::now();
  auto index = dshow::RealMediaIndex::ForFile(path);
  if (!index) return 1;
  index->WaitForScan();
  std::printf("scan_ms=%.1f built=%d\n", MsSince(start), index->Table() ? 1 : 0);
  return index->Table() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--scan") return ScanOnly(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RM_FILE AVI_FILE | --scan RM_FILE\n", argv[0]);
    return 2;
  }
  double aviSeek = 0;
  {
    PreviewHarness preview(kPictureWidth, kPictureHeight);
    if (!preview.Open(argv[2])) return 1;
    TimeSeek(preview, PercentOf(preview, 50));  // the first seek of a fresh pipeline is not typical
    aviSeek = TimeSeek(preview, PercentOf(preview, 90));
  }
  PreviewHarness preview(kPictureWidth, kPictureHeight);
  const auto opened = std::chrono::steady_clock::now();
  if (!preview.Open(argv[1])) return 1;
  const double openMs = MsSince(opened);
  auto index = dshow::RealMediaIndex::ForFile(argv[1]);
  if (!index) {
    std::fprintf(stderr, "%s needs no index\n", argv[1]);
    return 1;
  }
  index->WaitForScan();
  const double indexMs = MsSince(opened);
  // A user seeks a moment after the index arrived, not within the same millisecond.
  // 1 when the preview started before the index was built, so that it has to restart on it.
  const int withoutIndex = index->ReadersWithoutIndex();
  preview.PumpFor(kIdleAfterIndex);
  const int stillWithoutIndex = index->ReadersWithoutIndex();
  auto table = index->Table();
  size_t points = 0;
  if (table) {
    for (const auto& [stream, list] : table->streams) points += list.size();
  }
  const double firstSeek = TimeSeek(preview, PercentOf(preview, 90));
  const double laterSeek = TimeSeek(preview, PercentOf(preview, 89));
  const double laterSeek2 = TimeSeek(preview, PercentOf(preview, 91));
  std::printf("open_ms=%.1f index_ready_ms=%.1f seek_points=%zu index_kb=%.1f avi_seek_ms=%.1f "
              "rm_first_seek_ms=%.1f rm_seek_ms=%.1f rm_seek2_ms=%.1f readers_without_index=%d,%d\n",
              openMs, indexMs, points, points * sizeof(dshow::RealMediaSeekPoint) / 1024.0, aviSeek, firstSeek,
              laterSeek, laterSeek2, withoutIndex, stillWithoutIndex);
  return firstSeek >= 0 && laterSeek >= 0 ? 0 : 1;
}
