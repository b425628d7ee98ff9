// The preview's sound track: the graph's stream selection switches playbin to the track of the same
// number as ListSoundTracks and the extraction source give, whatever order playbin found them in.
// The fixture's tracks carry languages (en, de), which show which stream playbin really plays.
#include <gtest/gtest.h>
#include <gst/gst.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/PathText.h"
#include "platform/dshow/PreviewSoundTracks.h"
#include "tests/dshow/GraphTestSupport.h"

namespace {

using namespace graphtest;

// The language tag of the stream playbin plays.
std::string PlayedLanguage(GstElement* playbin) {
  gint current = -1;
  g_object_get(playbin, "current-audio", &current, nullptr);
  GstTagList* tags = nullptr;
  g_signal_emit_by_name(playbin, "get-audio-tags", current, &tags);
  gchar* language = nullptr;
  if (tags) gst_tag_list_get_string(tags, GST_TAG_LANGUAGE_CODE, &language);
  std::string text = language ? language : "";
  g_free(language);
  if (tags) gst_tag_list_unref(tags);
  return text;
}

// The switch flushes the stream, and the track's tags reach playbin again only with its next data:
// asked at once, a track may have no language yet. Waits for it, bounded far beyond any machine's pace.
std::string PlayedLanguageOnceKnown(GstElement* playbin) {
  std::string language = PlayedLanguage(playbin);
  for (int i = 0; i < 1000 && language.empty(); ++i) {
    g_usleep(10 * 1000);
    language = PlayedLanguage(playbin);
  }
  return language;
}

class PreviewSoundTracksTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dshow::EnsureGStreamer());
    m_path = fixtures::Path("twotracks.mkv");
    if (std::string(GetParam()) != "mkv") {
      // The same tracks in another container, whose demuxer may announce them in another order.
      // Named by process, as another run of the same test may be converting at the same time.
      m_path = fixtures::Directory() + "/.twotracks-test-" + std::to_string(getpid()) + "." + GetParam();
      m_bConverted = true;
      std::string command = "ffmpeg -v error -y -i '" + fixtures::Path("twotracks.mkv") + "' -map 0 -c:v mpeg4 -q:v 4 -c:a copy '" + m_path + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    m_playbin = gst_element_factory_make("playbin", nullptr);
    ASSERT_NE(m_playbin, nullptr);
    gst_object_ref_sink(m_playbin);
    g_object_set(m_playbin, "uri", dshow::FileUriFromPath(m_path).c_str(), "video-sink",
                 gst_element_factory_make("fakesink", nullptr), "audio-sink", gst_element_factory_make("fakesink", nullptr),
                 nullptr);
    gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    ASSERT_EQ(gst_element_get_state(m_playbin, nullptr, nullptr, 20 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    m_tracks.Reset(dshow::FileUriFromPath(m_path));
  }
  void TearDown() override {
    if (m_playbin) {
      gst_element_set_state(m_playbin, GST_STATE_NULL);
      gst_object_unref(m_playbin);
    }
    if (m_bConverted) std::remove(m_path.c_str());
  }

  std::string m_path;
  bool m_bConverted = false;
  GstElement* m_playbin = nullptr;
  dshow::PreviewSoundTracks m_tracks;
};

TEST_P(PreviewSoundTracksTest, EnablingATrackPlaysThatTrack) {
  DWORD count = 0;
  ASSERT_EQ(m_tracks.Count(&count), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(m_tracks.Playing(m_playbin), 0) << "playbin starts with the first track";
  const char* languages[] = {"en", "de"};
  for (LONG index : {1, 0, 1}) {
    SCOPED_TRACE(index);
    ASSERT_EQ(m_tracks.Enable(m_playbin, index), S_OK);
    EXPECT_EQ(PlayedLanguageOnceKnown(m_playbin), languages[index]);
    EXPECT_STREQ(m_tracks.Track(index)->szLanguage, languages[index]);
    EXPECT_EQ(m_tracks.Playing(m_playbin), index);
  }
  EXPECT_EQ(m_tracks.Enable(m_playbin, 2), E_INVALIDARG);
  EXPECT_EQ(m_tracks.Enable(m_playbin, -1), E_INVALIDARG);
  EXPECT_EQ(m_tracks.Playing(m_playbin), 1) << "a refused choice changed the track";
}

INSTANTIATE_TEST_SUITE_P(Containers, PreviewSoundTracksTest, ::testing::Values("mkv", "ts", "mp4"));

// The graph manager answers for its preview only: an extraction's tracks are its source's.
TEST(PreviewSoundTrackSelection, TheGraphSelectsThePreviewsTrack) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  IGraphBuilder* graph = NewGraph();
  IAMStreamSelect* select = Query<IAMStreamSelect>(graph, IID_IAMStreamSelect);
  DWORD count = 0;
  EXPECT_EQ(select->Count(&count), VFW_E_WRONG_STATE);
  ASSERT_EQ(Render(graph, "twotracks.mkv"), S_OK);
  ASSERT_EQ(select->Count(&count), S_OK);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
  for (LONG index = 0; index < 2; ++index) {
    DWORD flags = 0;
    WCHAR* name = nullptr;
    ASSERT_EQ(select->Info(index, nullptr, &flags, nullptr, nullptr, &name, nullptr, nullptr), S_OK);
    EXPECT_EQ((flags & AMSTREAMSELECTINFO_ENABLED) != 0, index == 1) << index;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name[0], u'T');  // "Track n ..."
    CoTaskMemFree(name);
  }
  EXPECT_EQ(select->Info(2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
  select->Release();
  graph->Release();
  CoUninitialize();
}

}  // namespace
