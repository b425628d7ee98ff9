// GStreamer is initialised once, by the first graph that needs it.
#pragma once

namespace dshow {

// False when GStreamer cannot start.
bool EnsureGStreamer();

// Gives the pages of the buffers an ended pipeline freed back to the system.
void ReturnFreedMediaMemory();

}  // namespace dshow
