#include "platform/dshow/ProgramStreamLength.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace dshow {

namespace {

// Enough for several pack headers in any program stream, and quick to read from any disk.
constexpr size_t kEnds = 512 * 1024;
// Timestamps count at 90 kHz.
constexpr gint64 kTicksPerSecond = 90000;
// A step between a stream's last two timestamps longer than this is no frame's length.
constexpr gint64 kLongestFrame = kTicksPerSecond;

bool StartCodeAt(const uint8_t* p, const uint8_t* end) { return end - p >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 1; }

bool StartsWithPackHeader(const uint8_t* p, size_t size) { return StartCodeAt(p, p + size) && p[3] == 0xBA; }

const uint8_t* NextPackHeader(const uint8_t* p, const uint8_t* end) {
  for (; end - p >= 4; ++p) {
    if (StartCodeAt(p, end) && p[3] == 0xBA) return p;
  }
  return end;
}

bool CarriesTimestamps(uint8_t id) { return id == 0xBD || (id >= 0xC0 && id <= 0xEF); }

// A 33-bit timestamp in its five bytes, with its three marker bits checked.
bool ReadTimestamp(const uint8_t* p, gint64* ticks) {
  if ((p[0] & 1) == 0 || (p[2] & 1) == 0 || (p[4] & 1) == 0) return false;
  *ticks = (static_cast<gint64>((p[0] >> 1) & 7) << 30) | (static_cast<gint64>(p[1]) << 22) |
           (static_cast<gint64>(p[2] >> 1) << 15) | (static_cast<gint64>(p[3]) << 7) | (p[4] >> 1);
  return true;
}

// The presentation timestamp of a whole PES packet at p, MPEG-2 or MPEG-1 style.
bool PacketTimestamp(const uint8_t* p, const uint8_t* packetEnd, gint64* ticks) {
  const uint8_t* q = p + 6;
  if (packetEnd - q >= 8 && (q[0] & 0xC0) == 0x80) return (q[1] & 0x80) != 0 && ReadTimestamp(q + 3, ticks);
  while (q < packetEnd && *q == 0xFF) ++q;                        // stuffing
  if (packetEnd - q >= 2 && (*q & 0xC0) == 0x40) q += 2;         // buffer size
  if (packetEnd - q >= 5 && ((*q & 0xF0) == 0x20 || (*q & 0xF0) == 0x30)) return ReadTimestamp(q, ticks);
  return false;
}

// The length of the unit at p (pack header, system header or packet); 0 when p holds none.
size_t UnitLength(const uint8_t* p, const uint8_t* end) {
  if (!StartCodeAt(p, end)) return 0;
  const uint8_t id = p[3];
  if (id == 0xBA) {
    if (end - p >= 14 && (p[4] & 0xC0) == 0x40) return 14 + (p[13] & 7);  // MPEG-2
    if ((p[4] & 0xF0) == 0x20) return 12;                                  // MPEG-1
    return 0;
  }
  if (id == 0xB9) return 4;  // end of the stream
  if (id < 0xBB || end - p < 6) return 0;
  return 6 + (static_cast<size_t>(p[4]) << 8 | p[5]);
}

// Walks the units from pack header to pack header and hands each whole packet's timestamp on.
template <typename Seen>
void EachTimestamp(const uint8_t* p, const uint8_t* end, Seen seen) {
  p = NextPackHeader(p, end);
  while (p < end) {
    size_t length = UnitLength(p, end);
    if (length == 0 || static_cast<size_t>(end - p) < length) {
      p = NextPackHeader(p + 1, end);
      continue;
    }
    gint64 ticks = 0;
    if (CarriesTimestamps(p[3]) && PacketTimestamp(p, p + length, &ticks)) seen(p[3], ticks);
    p += length;
  }
}

}  // namespace

bool ProgramStreamLength::FromBytes(const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize,
                                    gint64* length) {
  if (!StartsWithPackHeader(head, headSize)) return false;
  gint64 first = G_MAXINT64;
  EachTimestamp(head, head + headSize, [&](uint8_t, gint64 ticks) { first = std::min(first, ticks); });
  // Each stream's two latest timestamps. A picture stream stamps every picture, so the step between
  // them is its last picture's length (pictures come out of order: the latest two, not the last two).
  // A sound packet may hold several frames, so the sound's step would overshoot: its last stamp counts.
  std::map<uint8_t, std::pair<gint64, gint64>> latest;
  EachTimestamp(tail, tail + tailSize, [&](uint8_t id, gint64 ticks) {
    auto [it, added] = latest.try_emplace(id, ticks, -1);
    auto& [top, second] = it->second;
    if (added || ticks == top) return;
    if (ticks > top) {
      second = top;
      top = ticks;
    } else {
      second = std::max(second, ticks);
    }
  });
  gint64 last = -1;
  for (const auto& [id, pair] : latest) {
    const auto& [top, second] = pair;
    const bool pictures = id >= 0xE0 && id <= 0xEF;
    const gint64 step = pictures && second >= 0 && top - second <= kLongestFrame ? top - second : 0;
    last = std::max(last, top + step);
  }
  if (first == G_MAXINT64 || last <= first) return false;
  *length = gst_util_uint64_scale(static_cast<guint64>(last - first), GST_SECOND, kTicksPerSecond);
  return true;
}

bool ProgramStreamLength::OfFile(const std::string& path, gint64* length) {
  // A pipe is read once, by the pipeline.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  // Every file the program opens comes here: any other kind is told by its first bytes, before the
  // rest is read.
  uint8_t start[4] = {};
  if (std::fread(start, 1, sizeof start, file.get()) != sizeof start || !StartsWithPackHeader(start, sizeof start)) {
    return false;
  }
  std::rewind(file.get());
  std::vector<uint8_t> head(kEnds);
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  if (head.size() < kEnds) return FromBytes(head.data(), head.size(), head.data(), head.size(), length);
  if (std::fseek(file.get(), -static_cast<long>(kEnds), SEEK_END) != 0) return false;
  std::vector<uint8_t> tail(kEnds);
  tail.resize(std::fread(tail.data(), 1, tail.size(), file.get()));
  return FromBytes(head.data(), head.size(), tail.data(), tail.size(), length);
}

}  // namespace dshow
