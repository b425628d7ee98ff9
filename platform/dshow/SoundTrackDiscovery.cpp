/*
 * Runs GStreamer's discoverer synchronously on a URI, maps its outcome or error to an HRESULT, and
 * describes each audio stream as a SOUNDTRACKINFO together with its stream id. ListSoundTracks
 * takes a path: it checks the path with stat, converts it to a file URI and copies out only the
 * info part. Tracks are numbered from 1 in the order the discoverer returns them, and each one
 * carries the whole file's duration.
 */
#include "platform/dshow/SoundTrackDiscovery.h"

#include <gst/pbutils/pbutils.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/PathText.h"
#include "platform/dshow/vfwmsgs.h"

namespace dshow {

namespace {

// A file on a slow network share can take long to open; a hang must still end.
constexpr GstClockTime kDiscoveryTimeout = 20 * GST_SECOND;

// Resource not found becomes file-not-found, an unknown or wrong stream type becomes
// unknown-file-type, and a null or any other error becomes invalid-format.
HRESULT ResultOfError(const GError* error) {
  if (!error) return VFW_E_INVALID_FILE_FORMAT;
  if (g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND)) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  if (g_error_matches(error, GST_STREAM_ERROR, GST_STREAM_ERROR_TYPE_NOT_FOUND) ||
      g_error_matches(error, GST_STREAM_ERROR, GST_STREAM_ERROR_WRONG_TYPE)) {
    return VFW_E_UNKNOWN_FILE_TYPE;
  }
  return VFW_E_INVALID_FILE_FORMAT;
}

HRESULT ResultOfDiscovery(GstDiscovererInfo* info, const GError* error) {
  // Without info, only the error says what went wrong.
  if (!info) return ResultOfError(error);
  switch (gst_discoverer_info_get_result(info)) {
    case GST_DISCOVERER_OK:
    case GST_DISCOVERER_MISSING_PLUGINS:  // the tracks are known even where no decoder takes them
      return S_OK;
    case GST_DISCOVERER_URI_INVALID:
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case GST_DISCOVERER_TIMEOUT:
      return VFW_E_TIMEOUT;
    // Any other result is classified by the error, if there is one.
    default:
      return ResultOfError(error);
  }
}

// Empty when the stream has no caps or the caps have no description.
std::string CodecName(GstDiscovererStreamInfo* stream) {
  GstCaps* caps = gst_discoverer_stream_info_get_caps(stream);
  if (!caps) return {};
  gchar* description = gst_pb_utils_get_codec_description(caps);
  gst_caps_unref(caps);
  std::string name = description ? description : "";
  g_free(description);
  return name;
}

DiscoveredTrack DescribeTrack(GstDiscovererStreamInfo* stream, int number, LONGLONG durationMs) {
  DiscoveredTrack track{};
  auto* audio = GST_DISCOVERER_AUDIO_INFO(stream);
  track.info.nNumber = number;
  const gchar* language = gst_discoverer_audio_info_get_language(audio);
  // snprintf truncates to the fixed field and always terminates it; a stream with no language tag
  // gets an empty string.
  std::snprintf(track.info.szLanguage, sizeof track.info.szLanguage, "%s", language ? language : "");
  std::snprintf(track.info.szCodec, sizeof track.info.szCodec, "%s", CodecName(stream).c_str());
  track.info.nChannels = static_cast<int>(gst_discoverer_audio_info_get_channels(audio));
  track.info.nSampleRate = static_cast<int>(gst_discoverer_audio_info_get_sample_rate(audio));
  // The file's duration, not this track's own.
  track.info.llDurationMs = durationMs;
  const gchar* streamId = gst_discoverer_stream_info_get_stream_id(stream);
  track.streamId = streamId ? streamId : "";
  return track;
}

}  // namespace

HRESULT DiscoverSoundTracks(const std::string& uri, std::vector<DiscoveredTrack>* tracks) {
  if (!tracks) return E_POINTER;
  tracks->clear();
  // An empty URI is rejected before GStreamer is started.
  if (uri.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  if (!EnsureGStreamer()) return E_FAIL;
  GstDiscoverer* discoverer = gst_discoverer_new(kDiscoveryTimeout, nullptr);
  if (!discoverer) return E_FAIL;
  GError* error = nullptr;
  GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.c_str(), &error);
  HRESULT hr = ResultOfDiscovery(info, error);
  if (SUCCEEDED(hr)) {
    GstClockTime duration = gst_discoverer_info_get_duration(info);
    // Whole milliseconds, rounded down: 2.5 s gives 2500; an unknown or zero duration gives -1.
    LONGLONG durationMs = GST_CLOCK_TIME_IS_VALID(duration) && duration > 0
                              ? static_cast<LONGLONG>(duration / GST_MSECOND)
                              : -1;
    // The discoverer lists streams in the container's order.
    GList* streams = gst_discoverer_info_get_audio_streams(info);
    // Numbers start at 1.
    int number = 1;
    for (GList* item = streams; item; item = item->next) {
      tracks->push_back(DescribeTrack(GST_DISCOVERER_STREAM_INFO(item->data), number++, durationMs));
    }
    gst_discoverer_stream_info_list_free(streams);
  }
  // The info is freed on failure as well, whenever the discoverer returned one.
  if (info) gst_discoverer_info_unref(info);
  if (error) g_error_free(error);
  g_object_unref(discoverer);
  return hr;
}

}  // namespace dshow

HRESULT ListSoundTracks(LPCSTR pszFile, std::vector<SOUNDTRACKINFO>* pTracks) {
  if (!pszFile || !pTracks) return E_POINTER;
  pTracks->clear();
  struct stat st {};
  // A missing path is reported as not found before any discovery starts.
  if (stat(pszFile, &st) != 0) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  std::vector<dshow::DiscoveredTrack> tracks;
  HRESULT hr = dshow::DiscoverSoundTracks(dshow::FileUriFromPath(pszFile), &tracks);
  // DiscoverSoundTracks fills tracks only on success, so pTracks stays empty on failure.
  for (const auto& track : tracks) pTracks->push_back(track.info);
  return hr;
}
