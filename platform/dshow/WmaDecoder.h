// A decoder element for Windows Media Audio 1 and 2 on libavcodec, registered inside the program.
// GStreamer's own element for it comes with a plugin that loads libavcodec together with
// libavformat, libavfilter and everything those link: some 140 libraries and 38 MB of resident
// memory, where libavcodec alone takes 16 MB and a third of the start-up. This element loads only
// libavcodec, when a WMA stream is first decoded, and ranks above the plugin's. Where libavcodec
// cannot be loaded it refuses to start and the plugin's element is tried instead.
//
// Output: interleaved 32-bit float sound, timed by the stream's packets as the plugin's is.
#pragma once

namespace dshow {

inline constexpr char kWmaDecoderFactory[] = "wmafloatdec";

// Registers the element factory once per process; false when GStreamer refused it.
bool RegisterWmaDecoder();

}  // namespace dshow
