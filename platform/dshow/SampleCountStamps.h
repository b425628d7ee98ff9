// Stamps the pieces of raw sound a reader sends by counting the samples it has sent since its last
// segment began. auparse stamps every piece after the first as if the file's header were sound, so
// its times run early by the header's length; a range cut by them would start and end late.
//
// qtdemux stamps every piece of some raw tracks with the same time (ffmpeg's 'lpcm' at 96 kHz: all
// at 0), so that its seeks land on the track's last piece and a range's end never comes. Where
// qtdemux pulls its data, RawSoundDescriptions keeps it from doing so; fed from a pipe, it still
// may. Such a track is told by its first two pieces, and stamped by count from then on.
#pragma once

#include <gst/gst.h>

#include <functional>

namespace dshow {

class SampleCountStamps {
 public:
  // Watches every source pad the element has or adds while the element lives.
  static void Attach(GstElement* element);
  // Watches one pad, and stamps its pieces only if its first two carry the same time. `onJudged`
  // hears once, on the streaming thread, whether they did: the demuxer's seeks go wrong too then.
  static void AttachWhereStill(GstPad* pad, std::function<void(bool still)> onJudged);

 private:
  struct Count;

  static void OnPadAdded(GstElement* element, GstPad* pad, gpointer);
  static void Watch(GstPad* pad, Count* count);
  // Whether this piece is to be stamped by count, judging the pad's stamps on its second piece.
  static bool Restamps(Count& count, GstBuffer* buffer);
  // The rate and the bytes of one sample of every channel, when the pad's format has them.
  static bool FrameSize(GstPad* pad, gint* rate, gint* frameSize);
  static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer count);
};

}  // namespace dshow
