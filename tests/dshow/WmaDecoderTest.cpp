// The program's WMA decoder: chosen for WMA streams over the libav plugin's element, and giving the
// same samples at the same times, from the start and after a seek, so that nothing the extraction
// was made to agree on moves.
#include <gst/app/gstappsink.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/WmaDecoder.h"
#include "tests/dshow/MediaFixtures.h"

namespace {

// Samples hold all channels interleaved; firstTime stays GST_CLOCK_TIME_NONE when no buffer
// arrived.
struct Decoded {
  std::vector<float> samples;
  GstClockTime firstTime = GST_CLOCK_TIME_NONE;
};

// The stream's sound through `decoder`, interleaved floats, from `seconds` on (a flushing seek).
Decoded Decode(const std::string& file, const char* decoder, double seconds) {
  // The audio/x-wma filter links the demuxer's WMA pad to the decoder under test, and sync=false
  // lets the appsink take buffers as fast as they are decoded.
  const std::string description = "filesrc location=\"" + file + "\" ! asfdemux ! audio/x-wma ! " + decoder +
                                  " ! audioconvert ! audio/x-raw,format=F32LE,layout=interleaved ! "
                                  "appsink name=sink sync=false";
  Decoded decoded;
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  // A description that cannot be parsed, for example because the decoder element is unknown,
  // records a failure and returns an empty result.
  if (!pipeline) {
    ADD_FAILURE() << (error ? error->message : "no pipeline");
    g_clear_error(&error);
    return decoded;
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  // The pipeline is prerolled before the seek, waiting up to 10 s.
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
  EXPECT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
  // A key-unit seek starts both decoders from the same key unit, so their first times and samples
  // can be compared exactly.
  if (seconds > 0) {
    EXPECT_TRUE(gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                        static_cast<gint64>(seconds * GST_SECOND)));
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // gst_app_sink_pull_sample returns null at end of stream, which ends the loop.
  while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (decoded.firstTime == GST_CLOCK_TIME_NONE) decoded.firstTime = GST_BUFFER_PTS(buffer);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      // The size in bytes becomes a count of floats; a partial float at the end is not copied.
      const size_t count = map.size / sizeof(float);
      const size_t base = decoded.samples.size();
      decoded.samples.resize(base + count);
      std::memcpy(decoded.samples.data() + base, map.data, count * sizeof(float));
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  return decoded;
}

// Called for every element added anywhere inside decodebin; only elements whose factory class
// contains Decoder/Audio are recorded.
void NoteDecoder(GstBin*, GstBin*, GstElement* element, gpointer data) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
  if (klass && std::strstr(klass, "Decoder/Audio")) {
    static_cast<std::vector<std::string>*>(data)->push_back(GST_OBJECT_NAME(factory));
  }
}

TEST(WmaDecoder, IsChosenForWmaOverTheLibavPlugin) {
  ASSERT_TRUE(dshow::EnsureGStreamer());
  const std::string description =
      "filesrc location=\"" + fixtures::Path("clip.wmv") + "\" ! decodebin ! audio/x-raw ! fakesink";
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  ASSERT_NE(pipeline, nullptr);
  std::vector<std::string> decoders;
  g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(NoteDecoder), &decoders);
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
  EXPECT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  // Exactly one audio decoder is expected, and it must be the program's own.
  EXPECT_EQ(decoders, std::vector<std::string>{dshow::kWmaDecoderFactory});
}

TEST(WmaDecoder, GivesTheSamplesAndTimesOfTheLibavPluginsElement) {
  ASSERT_TRUE(dshow::EnsureGStreamer());
  // The comparison needs the reference element; without it the test is skipped rather than failed.
  GstElementFactory* plugin = gst_element_factory_find("avdec_wmav2");
  if (!plugin) GTEST_SKIP() << "the libav plugin's WMA decoder is not installed";
  gst_object_unref(plugin);
  for (const char* file : {"clip.asf", "clip.wmv"}) {
    // Each file is compared from the start and after a flushing seek to 3.3 s.
    for (double seconds : {0.0, 3.3}) {
      SCOPED_TRACE(std::string(file) + " from " + std::to_string(seconds) + " s");
      const Decoded ours = Decode(fixtures::Path(file), dshow::kWmaDecoderFactory, seconds);
      const Decoded theirs = Decode(fixtures::Path(file), "avdec_wmav2", seconds);
      // At least 44100 floats are required, so that two empty decodes cannot pass as equal.
      ASSERT_GT(ours.samples.size(), 44100u);
      EXPECT_EQ(ours.firstTime, theirs.firstTime);
      EXPECT_EQ(ours.samples.size(), theirs.samples.size());
      // The vectors are compared element by element for exact equality, with no tolerance.
      EXPECT_TRUE(ours.samples == theirs.samples) << "the samples differ";
    }
  }
}

}  // namespace
