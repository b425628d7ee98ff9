// Makes qtdemux read a raw 'lpcm' sound track (ffmpeg writes one for PCM above 65535 Hz) by its
// chunks. Such a track has one sample per frame of sound, all the same size and one tick long, and
// a version-2 sample description, whose compression ID (-2) marks it as sampled. qtdemux merges the
// samples of such a track into one per chunk; but it gives up merging when the chunk table has more
// than one entry, after it has read the track's one time entry, and then builds its sample times
// from the 8 bytes behind its copy of that table: stray memory, which differs from one reading to
// the next (valgrind: "Invalid read of size 4 ... 0 bytes after a block of size 16"). Every piece
// then carries time 0, or the track ends after its first piece.
//
// A description whose compression ID reads 0 is not sampled, and qtdemux takes the track's chunks
// as its samples straight away: the sample table the merge would have built, without the merge.
// The movie header is mended so in the buffer qtdemux pulls it in, so the file is never written.
// Only a demuxer that pulls its data is reached; one fed from a pipe reads the file as written.
#pragma once

#include <gst/gst.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dshow {

class RawSoundDescriptions {
 public:
  // Mends the movie header whenever the qtdemux `demuxer` pulls it; call before it starts.
  static void Attach(GstElement* demuxer);
  // The offsets, within a whole 'moov' atom, of the compression IDs to clear: those of the 'lpcm'
  // tracks qtdemux would merge, which the merge's outcome describes exactly (one time entry of one
  // tick, samples of one frame each, no table of sync samples or composition offsets).
  static std::vector<size_t> CompressionIdsToClear(const uint8_t* moov, size_t size);

 private:
  static GstPadProbeReturn OnPulled(GstPad* pad, GstPadProbeInfo* info, gpointer unused);
};

}  // namespace dshow
