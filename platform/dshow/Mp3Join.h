// Joins MP3 encodings of overlapping stretches of one sound into one stream, as if one encoder had
// made it, so that several encoders can work at once. Every encoding starts on the same frame grid
// (its first sample a whole number of frames into the sound), so frame g of each stands for the
// same samples. At a frame g where the next encoding takes over, decoders see two things cross:
// - the overlap of transform windows between frames g-1 and g, which cancels only if both used the
//   same window shape: the join needs the previous encoding's last window before g to be the one
//   the next encoding chose there itself;
// - the bit reservoir: frame g's main data begins some bytes before its header, in frames the next
//   encoding made. Those bytes are written over the unused end of the previous encoding's frames,
//   which is possible where the previous encoding left at least as many bytes free before g.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/dshow/Mp3FrameLayout.h"

namespace dshow {

struct Mp3Encoding {
  std::vector<unsigned char> bytes;
  // Sound frames only; an Info frame in front is not among them.
  std::vector<Mp3Frame> frames;
  // The number, in the whole sound, of frames[0].
  long firstFrame = 0;

  // Frame `number` of the whole sound; null when this encoding does not hold it.
  const Mp3Frame* Frame(long number) const;
  long EndFrame() const { return firstFrame + static_cast<long>(frames.size()); }
};

// The last frame in [first, last] at which `next` can take over from `previous`, whose bytes before
// `keptFrom` are already in the output and can no longer change; none if no frame there allows it.
// The last, because a new encoding starts with an empty reservoir and spends its first frames
// filling it: the later it takes over, the more settled it is.
std::optional<long> FindJoinFrame(const Mp3Encoding& previous, size_t keptFrom, const Mp3Encoding& next, long first,
                                  long last);

// The bytes of `encoding` before this offset, a frame's start, can no longer change through a join
// at frame `firstJoin` or later: they lie further back than any reservoir reaches.
size_t SettledBytes(const Mp3Encoding& encoding, long firstJoin);

// Appends the bytes of `previous` from byte `from` up to the header of frame `join`, with frame
// `join`'s reservoir from `next` at their end. `join` must come from FindJoinFrame.
void AppendUpToJoin(const Mp3Encoding& previous, size_t from, const Mp3Encoding& next, long join,
                    std::vector<unsigned char>* out);

}  // namespace dshow
