#include "platform/dshow/SourceFilter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/dshow/GstRuntime.h"

namespace dshow {

namespace {

// The file source's class identifier, reported by GetClassID.
constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

// decodebin's answers to autoplug-select (its enum is not in the public headers).
enum AutoplugSelect : gint { kAutoplugTry = 0, kAutoplugExpose = 1, kAutoplugSkip = 2 };

// MPEG audio has two decoders of equal rank; libav's outputs planar floats that cost a conversion
// before the encoder, and the whole extraction takes about a fifth longer with it.
bool IsSlowerMpegAudioDecoder(GstElementFactory* factory) {
  const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
  for (const char* slower : {"avdec_mp3", "avdec_mp3float", "avdec_mp2float"}) {
    if (std::strcmp(name, slower) != 0) continue;
    GstElementFactory* preferred = gst_element_factory_find("mpg123audiodec");
    if (!preferred) return false;
    gst_object_unref(preferred);
    return true;
  }
  return false;
}

bool IsPictureOrText(const GstCaps* caps) {
  if (gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
  const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  for (const char* prefix : {"video/x-raw", "image/", "text/", "subpicture/", "closedcaption/", "application/x-subtitle"}) {
    if (g_str_has_prefix(name, prefix)) return true;
  }
  return false;
}

bool IsSound(const GstCaps* caps) {
  return !gst_caps_is_empty(caps) && !gst_caps_is_any(caps) &&
         g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
}

// Which sound track decodebin may decode: a file's tracks are known by their stream ids before the
// pipeline starts; a stream read once has its sound tracks counted as they appear (a parser after
// the demuxer keeps its track's id, so a track counts once).
struct ChosenTrack {
  std::vector<std::string> otherStreamIds;
  LONG ordinal = -1;
  std::mutex mutex;
  std::vector<std::string> seenStreamIds;

  bool Allows(GstPad* pad, const GstCaps* caps) {
    if (ordinal >= 0 && !IsSound(caps)) return true;  // the container, or pictures left undecoded
    gchar* id = gst_pad_get_stream_id(pad);
    if (!id) return ordinal < 0;
    bool allowed;
    if (ordinal >= 0) {
      std::lock_guard lock(mutex);
      auto seen = std::find(seenStreamIds.begin(), seenStreamIds.end(), id);
      if (seen == seenStreamIds.end()) seen = seenStreamIds.insert(seen, id);
      allowed = seen - seenStreamIds.begin() == ordinal;
    } else {
      allowed = std::find(otherStreamIds.begin(), otherStreamIds.end(), id) == otherStreamIds.end();
    }
    g_free(id);
    return allowed;
  }
};

// Stream ids precede caps on every pad, and decodebin looks at a pad once its caps are known, so
// the id is there when it is asked about. Stops decodebin at streams that are not sound, and at
// sound tracks other than the chosen one: they are exposed undecoded and left unlinked.
gboolean ContinueOnlyForSound(GstElement*, GstPad* pad, GstCaps* caps, gpointer chosen) {
  return !IsPictureOrText(caps) && (!chosen || static_cast<ChosenTrack*>(chosen)->Allows(pad, caps));
}

// Video parsers and decoders are never plugged: decoding pictures only to throw them away doubles
// the time of an extraction. Demuxers (whose class also names video) are plugged as usual.
gint SelectOnlySoundElements(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer) {
  const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  if (!klass || std::strstr(klass, "Demux")) return kAutoplugTry;
  if (IsSlowerMpegAudioDecoder(factory)) return kAutoplugSkip;
  for (const char* kind : {"Video", "Image", "Subtitle"}) {
    if (std::strstr(klass, kind)) return kAutoplugExpose;
  }
  return kAutoplugTry;
}

// The demuxer must not run far ahead of the encoder. Every stream but the sound is thrown away at
// once, so decodebin keeps growing the sound's queue towards its 8 MB default (as 20000 small
// buffers) on every long extraction. The 2 MB it used to preroll with are enough for badly
// interleaved files. Three seconds bound it too: 2 MB of a slim sound track is minutes of it, and
// each of its packets keeps the whole block it was read in alive, pictures included (a WMV's
// extraction grew by 9 MB over five minutes). Only the sound waits in this queue, so a full one
// merely holds the demuxer until the encoder has caught up.
void LimitQueueAhead(GstBin*, GstBin*, GstElement* element, gpointer) {
  if (!IsMadeBy(element, "decodebin")) return;
  g_object_set(element, "max-size-bytes", guint{2 * 1024 * 1024}, "max-size-time", guint64{3 * GST_SECOND}, nullptr);
}

}  // namespace

SourceFilter::~SourceFilter() {
  if (m_element) gst_object_unref(m_element);
}

HRESULT SourceFilter::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_AsyncReader;
  return S_OK;
}

HRESULT SourceFilter::Prepare() {
  if (m_element) return S_OK;
  if (m_uri.empty()) return E_INVALIDARG;
  GstElement* element = gst_element_factory_make("uridecodebin", "Source");
  if (!element) return VFW_E_CANNOT_RENDER;
  GstCaps* rawAudio = gst_caps_from_string("audio/x-raw");
  g_object_set(element, "uri", m_uri.c_str(), "caps", rawAudio, nullptr);
  gst_caps_unref(rawAudio);
  KeepToChosenTrack(element);
  g_signal_connect(element, "autoplug-select", G_CALLBACK(&SelectOnlySoundElements), nullptr);
  g_signal_connect(element, "deep-element-added", G_CALLBACK(&LimitQueueAhead), nullptr);
  m_element = GST_ELEMENT(gst_object_ref_sink(element));
  return S_OK;
}

void SourceFilter::KeepToChosenTrack(GstElement* element) const {
  ChosenTrack* chosen = nullptr;
  if (m_nChosen >= 0) {
    chosen = new ChosenTrack;
    if (m_reading == Reading::Once) {
      chosen->ordinal = m_nChosen;
    } else {
      for (size_t i = 0; i < m_tracks.size(); ++i) {
        if (static_cast<LONG>(i) != m_nChosen) chosen->otherStreamIds.push_back(m_tracks[i].streamId);
      }
    }
  }
  g_signal_connect_data(element, "autoplug-continue", G_CALLBACK(&ContinueOnlyForSound), chosen,
                        [](gpointer data, GClosure*) { delete static_cast<ChosenTrack*>(data); },
                        static_cast<GConnectFlags>(0));
}

HRESULT SourceFilter::DiscoverTracks() {
  // Looking would use up the stream's beginning, which the extraction must read.
  if (m_reading == Reading::Once) return E_NOTIMPL;
  if (!m_bDiscovered) {
    m_hrDiscovery = DiscoverSoundTracks(m_uri, &m_tracks);
    m_bDiscovered = true;
  }
  return m_hrDiscovery;
}

HRESULT SourceFilter::Count(DWORD* streams) {
  if (!streams) return E_POINTER;
  HRESULT hr = DiscoverTracks();
  *streams = static_cast<DWORD>(m_tracks.size());
  return hr;
}

HRESULT SourceFilter::Info(LONG index, AM_MEDIA_TYPE** mediaType, DWORD* flags, LCID* lcid, DWORD* group,
                           WCHAR** name, IUnknown** object, IUnknown** unknown) {
  for (IUnknown** out : {object, unknown}) {
    if (out) *out = nullptr;
  }
  if (mediaType) *mediaType = nullptr;
  if (name) *name = nullptr;
  HRESULT hr = DiscoverTracks();
  if (FAILED(hr)) return hr;
  if (index < 0 || static_cast<size_t>(index) >= m_tracks.size()) return E_INVALIDARG;
  const SOUNDTRACKINFO& track = m_tracks[static_cast<size_t>(index)].info;
  if (flags) *flags = index == m_nChosen ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0;
  if (lcid) *lcid = 0;
  if (group) *group = 1;
  if (name) {
    char text[128];
    std::snprintf(text, sizeof text, "Track %d %s %s", track.nNumber, track.szLanguage, track.szCodec);
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    *name = static_cast<WCHAR*>(CoTaskMemAlloc(sizeof(WCHAR) * static_cast<size_t>(length > 0 ? length : 1)));
    if (!*name) return E_OUTOFMEMORY;
    (*name)[0] = 0;
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, *name, length);
  }
  return S_OK;
}

HRESULT SourceFilter::Enable(LONG index, DWORD flags) {
  if (m_element) return VFW_E_WRONG_STATE;  // the pipeline is already made
  if (flags != AMSTREAMSELECTENABLE_ENABLE) return E_NOTIMPL;
  if (m_reading == Reading::Once) {
    // Whether the stream has that many tracks shows only as it is read.
    if (index < 0) return E_INVALIDARG;
    m_nChosen = index;
    return S_OK;
  }
  HRESULT hr = DiscoverTracks();
  if (FAILED(hr)) return hr;
  if (index < 0 || static_cast<size_t>(index) >= m_tracks.size()) return E_INVALIDARG;
  m_nChosen = index;
  return S_OK;
}

}  // namespace dshow
