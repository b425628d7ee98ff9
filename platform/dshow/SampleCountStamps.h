// Stamps the pieces of raw sound a reader sends by counting the samples it has sent since its last
// segment began. auparse stamps every piece after the first as if the file's header were sound, so
// its times run early by the header's length; a range cut by them would start and end late.
#pragma once

#include <gst/gst.h>

namespace dshow {

class SampleCountStamps {
 public:
  // Watches every source pad the element has or adds while the element lives.
  static void Attach(GstElement* element);

 private:
  struct Count;

  static void OnPadAdded(GstElement* element, GstPad* pad, gpointer);
  static void Watch(GstPad* pad);
  // The rate and the bytes of one sample of every channel, when the pad's format has them.
  static bool FrameSize(GstPad* pad, gint* rate, gint* frameSize);
  static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer count);
};

}  // namespace dshow
