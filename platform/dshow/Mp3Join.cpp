#include "platform/dshow/Mp3Join.h"

#include <algorithm>

namespace dshow {

namespace {

// Where the last `count` bytes of main data area before frame `join`'s header lie in `encoding`, in
// stream order; empty when the encoding has fewer than that (or when `count` is 0).
std::vector<size_t> MainDataBytesBefore(const Mp3Encoding& encoding, long join, size_t count) {
  std::vector<size_t> positions;
  for (long number = join - 1; positions.size() < count; --number) {
    const Mp3Frame* frame = encoding.Frame(number);
    if (!frame) return {};
    for (size_t i = frame->offset + frame->size; i > frame->offset + frame->sideInfoEnd && positions.size() < count;) {
      positions.push_back(--i);
    }
  }
  std::reverse(positions.begin(), positions.end());
  return positions;
}

bool SameLastWindows(const Mp3Frame& a, const Mp3Frame& b) {
  if (a.channels != b.channels || a.granules != b.granules) return false;
  for (int channel = 0; channel < a.channels; ++channel) {
    if (a.LastWindow(channel) != b.LastWindow(channel)) return false;
  }
  return true;
}

bool CanJoinAt(const Mp3Encoding& previous, size_t keptFrom, const Mp3Encoding& next, long join) {
  const Mp3Frame* previousEnd = previous.Frame(join - 1);
  const Mp3Frame* previousAt = previous.Frame(join);
  const Mp3Frame* nextEnd = next.Frame(join - 1);
  const Mp3Frame* nextAt = next.Frame(join);
  if (!previousEnd || !previousAt || !nextEnd || !nextAt) return false;
  if (!SameLastWindows(*previousEnd, *nextEnd) || nextAt->mainDataBegin > previousAt->mainDataBegin) return false;
  // Both reservoirs must lie in frames the encodings hold, the previous one's in bytes not yet out.
  const std::vector<size_t> freeBytes = MainDataBytesBefore(previous, join, previousAt->mainDataBegin);
  return MainDataBytesBefore(next, join, nextAt->mainDataBegin).size() == nextAt->mainDataBegin &&
         freeBytes.size() == previousAt->mainDataBegin && (freeBytes.empty() || freeBytes.front() >= keptFrom);
}

}  // namespace

const Mp3Frame* Mp3Encoding::Frame(long number) const {
  if (number < firstFrame || number >= EndFrame()) return nullptr;
  return &frames[static_cast<size_t>(number - firstFrame)];
}

size_t SettledBytes(const Mp3Encoding& encoding, long firstJoin) {
  if (encoding.frames.empty()) return 0;
  // Only whole frames are settled: bytes after the last hold the start of frames still to come.
  const long anchor = std::min(firstJoin, encoding.EndFrame() - 1);
  // The longest reach back the side information can state: 9 bits in MPEG-1, 8 in MPEG-2.
  const size_t reach = encoding.frames.front().granules == 2 ? 511 : 255;
  const std::vector<size_t> reachable = MainDataBytesBefore(encoding, anchor, reach);
  if (reachable.size() < reach) return 0;
  // Whole frames, from the start of the one that byte lies in.
  size_t settled = 0;
  for (const Mp3Frame& frame : encoding.frames) {
    if (frame.offset > reachable.front()) break;
    settled = frame.offset;
  }
  return settled;
}

std::optional<long> FindJoinFrame(const Mp3Encoding& previous, size_t keptFrom, const Mp3Encoding& next, long first,
                                  long last) {
  for (long join = last; join >= first; --join) {
    if (CanJoinAt(previous, keptFrom, next, join)) return join;
  }
  return std::nullopt;
}

void AppendUpToJoin(const Mp3Encoding& previous, size_t from, const Mp3Encoding& next, long join,
                    std::vector<unsigned char>* out) {
  const size_t end = previous.Frame(join)->offset;
  const size_t base = out->size();
  out->insert(out->end(), previous.bytes.begin() + static_cast<std::ptrdiff_t>(from),
              previous.bytes.begin() + static_cast<std::ptrdiff_t>(end));
  const unsigned freeBytes = previous.Frame(join)->mainDataBegin;
  const unsigned reservoir = next.Frame(join)->mainDataBegin;
  const std::vector<size_t> target = MainDataBytesBefore(previous, join, freeBytes);
  const std::vector<size_t> source = MainDataBytesBefore(next, join, reservoir);
  // What the previous encoding kept for frame `join` becomes ancillary data of its last frames, which
  // decoders skip, followed by the next encoding's reservoir.
  for (size_t i = 0; i < target.size(); ++i) {
    const size_t fromSource = i + source.size();
    (*out)[base + target[i] - from] = fromSource < target.size() ? 0 : next.bytes[source[fromSource - target.size()]];
  }
}

}  // namespace dshow
