// GStreamer is initialised once, by the first graph that needs it.
#pragma once

#include <gst/gst.h>

namespace dshow {

// False when GStreamer cannot start.
bool EnsureGStreamer();

// Gives the pages of the buffers an ended pipeline freed back to the system.
void ReturnFreedMediaMemory();

// Whether `element` splits a container into its streams (by its factory's class).
bool IsDemuxer(GstElement* element);

// Whether `element` was made by the factory named `factoryName` ("mpegpsdemux", "qtdemux", ...).
bool IsMadeBy(GstElement* element, const char* factoryName);

}  // namespace dshow
