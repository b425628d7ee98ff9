// An MP3 encoder element on libmp3lame, registered inside the program rather than as a plugin on
// disk. It takes interleaved 32-bit float sound and writes, as one byte stream: an ID3v2.4 tag, LAME's
// Info frame and constant-bit-rate frames. At the end of the stream it seeks back (a byte segment)
// and writes the Info frame again with the frame count, encoder delay and padding, so decoders that
// honour it give exactly the samples that went in (LAME writes no Info frame where a frame is too
// small to hold it, below 64 kbit/s at 24 or 48 kHz; such files keep LAME's delay). Tags set
// through its GstTagSetter interface fill what the source's own tags lack. The frames are encoded on
// every core the process may use (ParallelLameEncoder), so its output comes a few seconds of sound
// at a time.
//
// Properties: "bitrate" (kbit/s; lowered or raised to the nearest MPEG allows at the sample rate),
// "quality" (LAME's 0-9), "joint-stereo", "average" (average instead of constant bit rate).
#pragma once

namespace dshow {

inline constexpr char kLameEncoderFactory[] = "lamefloatenc";

// Registers the element factory once per process; false when GStreamer refused it.
bool RegisterLameEncoder();

}  // namespace dshow
