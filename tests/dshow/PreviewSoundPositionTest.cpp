#include <gtest/gtest.h>

#include "tests/dshow/GraphTestSupport.h"
#include "tests/dshow/RecordingAudioSink.h"

namespace {

using namespace graphtest;
using soundtest::RecordingAudioSink;

// An extraction counts a range from the file's first sound packet. The preview must play, at the
// position it shows, the sound found that far after the same packet: a mark taken where something is
// heard then extracts that sound, and no sound at the start goes unheard.
TEST(PreviewSoundPosition, TheSoundPlayedAtAPositionIsTheSoundExtractedFromThere) {
  RecordingAudioSink::Install();
  struct Case {
    const char* clip;
    double firstPacket;  // stream time of the clip's first sound packet as its demuxer reads it, s
  };
  const Case cases[] = {
      // Written by GStreamer's muxer: the demuxer starts its time line 0.47 s after the first packets.
      {"clip-gst.mpg", 0.0},
      // Written by ffmpeg: the time line starts with the pictures, 11 ms after the first sound.
      {"clip.mpg", 0.529},
      // Raw sound in MOV whose pieces qtdemux would stamp from stray memory (all at 0, or the track
      // ending after its first piece) unless its sample description is mended.
      {"clip-lpcm.mov", 0.0},
      // WMA, decoded by the program's own element: a seek must not replay what it decoded before.
      {"clip.wmv", 0.0},
  };
  // Far less than the 0.47 s a wrong start costs, more than the 11 ms between ffmpeg's two streams.
  constexpr double kTolerance = 0.02;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IGraphBuilder* graph = NewGraph();
    ASSERT_NE(graph, nullptr);
    RecordingAudioSink::Forget();
    ASSERT_EQ(Render(graph, c.clip), S_OK);
    IMediaSeeking* seeking = Query<IMediaSeeking>(graph, IID_IMediaSeeking);
    // As opened, then forward, further forward, backward, and to the very start.
    for (LONGLONG ms : {-1, 2500, 6120, 1040, 0}) {
      if (ms >= 0) {
        RecordingAudioSink::Forget();
        LONGLONG units = ms * kUnitsPerMs;
        ASSERT_EQ(seeking->SetPositions(&units, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
      }
      LONGLONG shown = -1;
      ASSERT_EQ(seeking->GetCurrentPosition(&shown), S_OK);
      double played = static_cast<double>(RecordingAudioSink::FirstSoundAtPreroll()) / GST_SECOND;
      EXPECT_NEAR(played, c.firstPacket + static_cast<double>(shown) / 1e7, kTolerance)
          << "sound first played at the shown position " << shown / kUnitsPerMs << " ms after a seek to " << ms;
    }
    seeking->Release();
    graph->Release();
    CoUninitialize();
  }
}

}  // namespace
