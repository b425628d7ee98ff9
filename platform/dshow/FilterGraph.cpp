#include "platform/dshow/FilterGraph.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dshow/AiffCompression.h"
#include "platform/dshow/AsfSimpleIndex.h"
#include "platform/dshow/FirstSegmentWidener.h"
#include "platform/dshow/GstRuntime.h"
#include "platform/dshow/PathText.h"
#include "platform/dshow/ProgramStreamLength.h"
#include "platform/com/oleauto.h"
#include "platform/dshow/RealMediaSource.h"
#include "platform/dshow/SoundExtent.h"
#include "platform/dshow/SourceFilter.h"
#include "platform/dshow/StreamlessDemuxers.h"
#include "platform/dshow/VideoSink.h"

namespace dshow {

namespace {

constexpr std::chrono::seconds kRenderTimeout{20};
// A running extraction in which no data has moved for this long has stalled for good.
constexpr std::chrono::seconds kStallTimeout{10};
// Reading a file's whole sound track to find where it lies takes a small share of an extraction.
constexpr std::chrono::seconds kExtentTimeout{60};
constexpr gint64 kNsPerUnit = 100;  // REFERENCE_TIME counts 100 ns

GstElement* CreateAudioSink() {
  // autoaudiosink falls back by itself to a clock-synchronised fakesink when no sound device answers.
  GstElement* sink = gst_element_factory_make("autoaudiosink", "audio-renderer");
  if (!sink) {
    sink = gst_element_factory_make("fakesink", "audio-renderer");
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
  }
  return sink;
}

void AttachSkipper(SeekSkipper& skipper, GstElement* sink) {
  GstPad* pad = gst_element_get_static_pad(sink, "sink");
  if (!pad) return;
  skipper.Attach(pad);
  gst_object_unref(pad);
}

IGstFilter* GstFilterOf(IBaseFilter* filter) {
  IGstFilter* gstFilter = nullptr;
  if (filter) filter->QueryInterface(IID_IGstFilter, reinterpret_cast<void**>(&gstFilter));
  return gstFilter;
}

// A UTF-8 text in memory the caller frees with CoTaskMemFree, as IAMStreamSelect's names are.
WCHAR* AllocWideText(const std::string& text) {
  int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  auto* wide = static_cast<WCHAR*>(CoTaskMemAlloc(sizeof(WCHAR) * static_cast<size_t>(length > 0 ? length : 1)));
  if (!wide) return nullptr;
  wide[0] = 0;
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide, length);
  return wide;
}

}  // namespace

HRESULT FilterGraph::Create(REFIID riid, void** ppv) {
  if (!EnsureGStreamer()) return E_FAIL;
  auto* graph = new FilterGraph;
  HRESULT hr = graph->QueryInterface(riid, ppv);
  graph->Release();
  return hr;
}

FilterGraph::FilterGraph() = default;

FilterGraph::~FilterGraph() {
  // Streaming threads call into the members below until the pipeline has stopped.
  m_positioner.Close();
  m_pipeline.Shutdown();
  for (NamedFilter& entry : m_filters) entry.filter->Release();
}

void* FilterGraph::QueryExtraInterface(REFIID riid) {
  if (IsEqualGUID(riid, IID_IFilterGraph)) return static_cast<IFilterGraph*>(static_cast<IGraphBuilder*>(this));
  if (IsEqualGUID(riid, IID_IMediaEvent)) return static_cast<IMediaEvent*>(static_cast<IMediaEventEx*>(this));
  return nullptr;
}

// ---- Filters ----

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
  if (!filter) return E_POINTER;
  filter->AddRef();
  m_filters.push_back({filter, name ? std::u16string(name) : std::u16string()});
  return S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) {
  auto found = std::find_if(m_filters.begin(), m_filters.end(), [&](const NamedFilter& e) { return e.filter == filter; });
  if (found == m_filters.end()) return E_INVALIDARG;
  found->filter->Release();
  m_filters.erase(found);
  return S_OK;
}

HRESULT FilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) {
  if (!name || !filter) return E_POINTER;
  *filter = nullptr;
  for (const NamedFilter& entry : m_filters) {
    if (entry.name == name) {
      *filter = entry.filter;
      entry.filter->AddRef();
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT FilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR filterName, IBaseFilter** filter) {
  if (!file || !filter) return E_POINTER;
  *filter = nullptr;
  std::string path = Utf8FromWide(file);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  m_sourcePath = path;
  const bool stream = PipeSource::IsStream(path);
  if (stream) {
    if (!m_pipe.Open(path)) return E_ACCESSDENIED;
    m_sourceUri = m_pipe.Uri();
  } else {
    m_sourceUri = RealMediaSource::UriForFile(path, RealMediaSource::Use::Extraction);
  }
  auto* source = new SourceFilter(m_sourceUri, stream ? SourceFilter::Reading::Once : SourceFilter::Reading::Repeatable);
  HRESULT hr = AddFilter(source, filterName);
  if (SUCCEEDED(hr)) {
    *filter = source;
  } else {
    source->Release();
  }
  return hr;
}

// ---- Building ----

HRESULT FilterGraph::RenderFile(LPCWSTR file, LPCWSTR playList) {
  if (!file) return E_POINTER;
  if (playList) return E_INVALIDARG;
  if (m_mode != Mode::Empty) return VFW_E_WRONG_STATE;
  std::string uri = RealMediaSource::UriForFile(Utf8FromWide(file), RealMediaSource::Use::Preview);
  if (uri.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  m_soundTracks.Reset(FileUriFromPath(Utf8FromWide(file)));
  HRESULT hr = RefuseUnreadableSound(Utf8FromWide(file));
  if (FAILED(hr)) return hr;
  ReadFileLength(Utf8FromWide(file));
  ReadSeekIndex(Utf8FromWide(file));
  hr = BuildPreview(uri);
  if (FAILED(hr)) {
    ReportBuildFailure(hr);
    m_positioner.Close();
    m_pipeline.Shutdown();
    return hr;
  }
  m_mode = Mode::Preview;
  m_state = State_Stopped;
  TakeOrigin();
  m_pipeline.ReportEvents(true);
  return S_OK;
}

void FilterGraph::ReadFileLength(const std::string& path) {
  gint64 length = 0;
  m_fileLength = ProgramStreamLength::OfFile(path, &length) ? length : 0;
  if (m_fileLength > 0) m_lengths.Know(m_fileLength);
}

void FilterGraph::ReadSeekIndex(const std::string& path) {
  if (AsfSimpleIndex::Misleads(path)) m_positioner.RunFromStartOnSeeks();
}

void FilterGraph::TakeOrigin() {
  // Extraction: the first decoded sound; the sink's position only knows the encoded frames.
  gint64 position = m_mode == Mode::Extraction ? m_clipper.FirstStreamTime() : 0;
  if (m_mode == Mode::Preview && !m_pipeline.QueryPosition(&position)) position = 0;
  m_origin = std::max<gint64>(0, position);
  m_positioner.SetOrigin(m_origin);
}

HRESULT FilterGraph::BuildPreview(const std::string& uri) {
  GstElement* playbin = gst_element_factory_make("playbin", "preview");
  GstElement* videoSink = CreateVideoSink(m_frames);
  GstElement* audioSink = CreateAudioSink();
  if (!playbin || !videoSink || !audioSink) {
    for (GstElement* element : {playbin, videoSink, audioSink}) {
      if (element) gst_object_unref(gst_object_ref_sink(element));
    }
    return VFW_E_CANNOT_RENDER;
  }
  AttachSkipper(m_skipper, videoSink);
  AttachSkipper(m_skipper, audioSink);
  g_object_set(playbin, "uri", uri.c_str(), "video-sink", videoSink, "audio-sink", audioSink, nullptr);
  m_positioner.UseSkipper(&m_skipper);
  m_positioner.Watch(playbin);
  // The extraction starts a program stream from mpegpsmux at its first packets, not where mpegpsdemux
  // starts its time line half a second later: so must the preview, or its first half second would go
  // unseen and unheard, and a position marked here would select sound half a second before it.
  FirstSegmentWidener::WatchProgramStreams(playbin);
  m_pipeline.Adopt(playbin);
  auto gaveUp = [playbin] { return StreamlessDemuxers::AnyGaveUpIn(GST_BIN(playbin)); };
  HRESULT hr = m_pipeline.Preroll(kRenderTimeout, gaveUp);
  if (FAILED(hr)) return hr;
  gint videoStreams = 0;
  gint audioStreams = 0;
  g_object_get(playbin, "n-video", &videoStreams, "n-audio", &audioStreams, nullptr);
  if (videoStreams == 0 && audioStreams == 0) return VFW_E_UNSUPPORTED_STREAM;
  // A reader that gave up on a damaged header still leaves the player a sound stream, empty: it
  // prerolls on the stream's end and would show a file of length 0 without a word.
  if (videoStreams == 0 && gaveUp()) return VFW_E_INVALID_FILE_FORMAT;
  m_hasVideo = videoStreams > 0;
  return S_OK;
}

// ---- Sound tracks of the preview ----

HRESULT FilterGraph::Count(DWORD* streams) {
  if (m_mode != Mode::Preview) return VFW_E_WRONG_STATE;
  return m_soundTracks.Count(streams);
}

HRESULT FilterGraph::Info(LONG index, AM_MEDIA_TYPE** mediaType, DWORD* flags, LCID* lcid, DWORD* group, WCHAR** name,
                          IUnknown** object, IUnknown** unknown) {
  for (IUnknown** out : {object, unknown}) {
    if (out) *out = nullptr;
  }
  if (mediaType) *mediaType = nullptr;
  if (name) *name = nullptr;
  if (m_mode != Mode::Preview) return VFW_E_WRONG_STATE;
  DWORD count = 0;
  HRESULT hr = m_soundTracks.Count(&count);
  if (FAILED(hr)) return hr;
  const SOUNDTRACKINFO* track = m_soundTracks.Track(index);
  if (!track) return E_INVALIDARG;
  bool playing = m_soundTracks.Playing(m_pipeline.Pipeline()) == index;
  if (flags) *flags = playing ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0;
  if (lcid) *lcid = 0;
  if (group) *group = 1;
  if (name) {
    std::string text = "Track " + std::to_string(track->nNumber) + " " + track->szLanguage + " " + track->szCodec;
    *name = AllocWideText(text);
    if (!*name) return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT FilterGraph::Enable(LONG index, DWORD flags) {
  if (m_mode != Mode::Preview) return VFW_E_WRONG_STATE;
  if (flags != AMSTREAMSELECTENABLE_ENABLE) return E_NOTIMPL;
  return m_soundTracks.Enable(m_pipeline.Pipeline(), index);
}

HRESULT FilterGraph::ConnectAudioChain(IBaseFilter* source, IBaseFilter* intermediate, IBaseFilter* sink) {
  if (m_mode != Mode::Empty) return VFW_E_WRONG_STATE;
  IGstFilter* filters[3] = {GstFilterOf(source), GstFilterOf(intermediate), GstFilterOf(sink)};
  HRESULT hr = RefuseUnreadableSound(m_sourcePath);
  if (SUCCEEDED(hr)) hr = PrepareChain(filters);
  if (SUCCEEDED(hr)) ReadFileLength(m_sourcePath);
  if (SUCCEEDED(hr)) ReadSeekIndex(m_sourcePath);
  if (SUCCEEDED(hr)) {
    m_pipeline.WatchActivity(filters[0]->Element(), filters[2]->Element());
    m_chain = std::make_unique<ExtractionChain>(m_pipeline, m_clipper, m_positioner, m_lengths);
    m_clipper.UseLengths(&m_lengths);
    m_positioner.UseClipper(&m_clipper);
    hr = m_chain->Connect(filters[0]->Element(), filters[1]->Element(), filters[2]->Element());
  }
  // Without a sound track the pictures' own missing decoders are no cause: there is nothing to decode.
  if (hr == VFW_E_UNSUPPORTED_VIDEO) hr = VFW_E_CANNOT_RENDER;
  if (FAILED(hr)) {
    ReportBuildFailure(hr);
    m_pipeline.Shutdown();
    for (IGstFilter* filter : filters) {
      if (filter) filter->Abandon();
    }
    m_buildFailure = hr;
  } else {
    m_mode = Mode::Extraction;
    m_state = State_Stopped;
    TakeOrigin();
    m_pipeline.ReportEvents(true);
  }
  for (IGstFilter* filter : filters) {
    if (filter) filter->Release();
  }
  return hr;
}

void FilterGraph::ReportBuildFailure(HRESULT hr) const {
  MissingDecoder missing;
  if (hr != VFW_E_UNSUPPORTED_AUDIO && hr != VFW_E_UNSUPPORTED_VIDEO) return;
  if (!m_pipeline.MissingDecoderFound(&missing)) return;
  com::SetErrorDescription("Filter graph", missing.Phrase().c_str());
}

HRESULT FilterGraph::RefuseUnreadableSound(const std::string& path) const {
  // GStreamer's AIFF reader fails on compressed sound as on a damaged header, and its error is at
  // times swallowed by decodebin, which then waits for ever: the header tells the cause at once.
  std::string unreadable = AiffCompression::UnreadableFormat(path);
  if (unreadable.empty()) return S_OK;
  com::SetErrorDescription("Filter graph", unreadable.c_str());
  return VFW_E_UNSUPPORTED_AUDIO;
}

HRESULT FilterGraph::PrepareChain(IGstFilter* const (&filters)[3]) {
  for (IGstFilter* filter : filters) {
    if (!filter) return E_NOINTERFACE;
  }
  // The sink last: it creates the output file, which is pointless if the others cannot be made.
  for (IGstFilter* filter : filters) {
    HRESULT hr = filter->Prepare();
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// ---- Run state ----

GstState FilterGraph::WantedState() const { return m_state == State_Running ? GST_STATE_PLAYING : GST_STATE_PAUSED; }

HRESULT FilterGraph::Run() {
  if (m_mode == Mode::Empty) {
    if (FAILED(m_buildFailure) && !m_failureReported) {
      // A graph that could not be built aborts at once, so a program waiting for completion learns it.
      m_failureReported = true;
      m_events.Post(EC_ERRORABORT, m_buildFailure, 0);
    }
    return FAILED(m_buildFailure) ? m_buildFailure : VFW_E_WRONG_STATE;
  }
  if (m_pipeline.AtEndOfStream()) {
    // PLAYING after the end does nothing: play on from where the position is.
    m_events.ResetCompletion();
    m_positioner.Seek(PositionNs(), -1, GST_STATE_PLAYING, false);
  }
  m_state = State_Running;
  m_pipeline.NoteActivity();
  return m_positioner.ChangeState(GST_STATE_PLAYING) ? S_OK : E_FAIL;
}

HRESULT FilterGraph::Pause() {
  if (m_mode == Mode::Empty) return VFW_E_WRONG_STATE;
  m_state = State_Paused;
  return m_positioner.ChangeState(GST_STATE_PAUSED) ? S_OK : E_FAIL;
}

HRESULT FilterGraph::Stop() {
  if (m_mode == Mode::Empty) return S_OK;
  // Paused, not READY: the position stays for the next Run.
  m_state = State_Stopped;
  return m_positioner.ChangeState(GST_STATE_PAUSED) ? S_OK : E_FAIL;
}

HRESULT FilterGraph::GetState(LONG, OAFilterState* state) {
  if (!state) return E_POINTER;
  *state = m_state;
  return S_OK;
}

// ---- Seeking ----

gint64 FilterGraph::PositionNs() const {
  // While the demuxer restarts on a late RealMedia index the pipeline's answers are passing states:
  // the last true ones stand. Asked after the query, so that a restart begun meanwhile counts.
  gint64 position = 0;
  bool answered = m_pipeline.QueryPosition(&position) && position >= 0;
  if (answered && !m_positioner.Restarting()) m_lastPosition = std::max<gint64>(0, position - m_origin);
  // The duration only bounds the position, and asking for it walks the whole pipeline on every tick
  // of the window's timer: it is asked again only once the position reaches the one known so far.
  if (m_lastDuration <= 0 || m_lastPosition >= m_lastDuration) {
    gint64 duration = 0;
    answered = m_pipeline.QueryDuration(&duration);
    if (answered && !m_positioner.Restarting()) m_lastDuration = std::max(duration, m_fileLength);
  }
  if (m_lastDuration > 0) m_lastPosition = std::min(m_lastPosition, m_lastDuration);
  return m_lastPosition;
}

HRESULT FilterGraph::GetDuration(LONGLONG* duration) {
  if (!duration) return E_POINTER;
  if (m_mode == Mode::Empty) return VFW_E_WRONG_STATE;
  gint64 value = 0;
  if (!m_pipeline.QueryDuration(&value)) value = 0;
  // The sound's pad may answer for its own track only: the source lasts as long as its longest stream.
  gint64 longest = 0;
  if (m_mode == Mode::Extraction && m_lengths.Longest(&longest)) value = std::max(value, longest);
  value = std::max(value, m_fileLength);
  if (value > 0 && !m_positioner.Restarting()) {
    m_lastDuration = value;
  } else if (m_pipeline.AtEndOfStream() && m_stop < 0) {
    // A stream that tells no duration (an elementary stream) has one once it has played to its end.
    m_lastDuration = std::max(m_lastDuration, PositionNs());
  }
  *duration = m_lastDuration / kNsPerUnit;
  return S_OK;
}

HRESULT FilterGraph::GetCurrentPosition(LONGLONG* current) {
  if (!current) return E_POINTER;
  if (m_mode == Mode::Empty) return VFW_E_WRONG_STATE;
  *current = PositionNs() / kNsPerUnit;
  return S_OK;
}

HRESULT FilterGraph::GetStopPosition(LONGLONG* stop) {
  if (!stop) return E_POINTER;
  LONGLONG duration = 0;
  HRESULT hr = GetDuration(&duration);
  *stop = m_stop >= 0 ? m_stop / kNsPerUnit : duration;
  return hr;
}

HRESULT FilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop) {
  HRESULT hr = S_OK;
  if (current) hr = GetCurrentPosition(current);
  if (SUCCEEDED(hr) && stop) hr = GetStopPosition(stop);
  return hr;
}

HRESULT FilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
  if (!earliest || !latest) return E_POINTER;
  if (m_mode == Mode::Empty) return VFW_E_WRONG_STATE;
  if (m_mode == Mode::Preview) {
    *earliest = 0;
    return GetDuration(latest);
  }
  // A pipe has been read once already: where its sound lay cannot be read again.
  if (m_pipe.IsOpen()) return E_NOTIMPL;
  gint64 start = 0;
  gint64 end = 0;
  HRESULT hr = SoundExtent::Measure(m_sourceUri, kExtentTimeout, &start, &end);
  if (FAILED(hr)) return hr;
  *earliest = std::max<gint64>(0, start - m_origin) / kNsPerUnit;
  *latest = std::max<gint64>(0, end - m_origin) / kNsPerUnit;
  return S_OK;
}

LONGLONG FilterGraph::Resolve(const LONGLONG* value, DWORD flags, LONGLONG current) {
  switch (flags & AM_SEEKING_PositioningBitsMask) {
    case AM_SEEKING_AbsolutePositioning:
      return *value;
    case AM_SEEKING_RelativePositioning:
    case AM_SEEKING_IncrementalPositioning:
      return current + *value;
    default:
      return -1;
  }
}

HRESULT FilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
  bool moveCurrent = (currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
  bool moveStop = (stopFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
  if ((moveCurrent && !current) || (moveStop && !stop)) return E_POINTER;
  if (m_mode == Mode::Empty) return VFW_E_WRONG_STATE;
  LONGLONG now = PositionNs() / kNsPerUnit;
  LONGLONG start = moveCurrent ? std::max<LONGLONG>(0, Resolve(current, currentFlags, now)) : -1;
  if (moveStop) {
    LONGLONG stopUnits = Resolve(stop, stopFlags, m_stop >= 0 ? m_stop / kNsPerUnit : now);
    m_stop = std::max<LONGLONG>(0, stopUnits) * kNsPerUnit;
  }
  if (moveCurrent) {
    m_events.ResetCompletion();
    m_lastPosition = start * kNsPerUnit;
  }
  bool settle = m_mode == Mode::Preview;
  gint64 startNs = moveCurrent ? start * kNsPerUnit : -1;
  if (m_pipe.IsOpen()) {
    // A pipe cannot go back, and a seek that fails would restart the pipeline on the rest of the
    // stream. What prerolled has gone on to the encoder, so the range can only start at the start.
    if (startNs > 0) return E_INVALIDARG;
    m_clipper.ContinueTo(m_stop >= 0 ? m_stop + m_origin : -1);
    return S_OK;
  }
  if (!m_positioner.Seek(startNs, m_stop, WantedState(), settle)) return E_FAIL;
  if (moveCurrent && (currentFlags & AM_SEEKING_ReturnTime)) *current = PositionNs() / kNsPerUnit;
  return S_OK;
}

// ---- Events ----

HRESULT FilterGraph::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG msTimeout) {
  return m_events.Get(code, param1, param2, msTimeout);
}

HRESULT FilterGraph::WaitForCompletion(LONG msTimeout, LONG* code) {
  AbortWhenStalled();
  return m_events.WaitForCompletion(msTimeout, code);
}

void FilterGraph::AbortWhenStalled() {
  // Only a running extraction must move: a paused or previewing graph waits for the user.
  if (m_mode != Mode::Extraction || m_state != State_Running || m_stallReported) return;
  if (m_pipeline.AtEndOfStream()) return;
  if (m_chain && m_chain->ReaderGaveUp()) {
    // A damaged header: waiting out the stall would only tell the user less.
    m_stallReported = true;
    m_events.Post(EC_ERRORABORT, VFW_E_INVALID_FILE_FORMAT, 0);
    return;
  }
  if (m_pipeline.TimeSinceActivity() < kStallTimeout) return;
  m_stallReported = true;
  m_events.Post(EC_ERRORABORT, VFW_E_TIMEOUT, 0);
}

HRESULT FilterGraph::SetNotifyWindow(OAHWND hwnd, LONG message, LONG_PTR instance) {
  m_events.SetNotifyWindow(reinterpret_cast<HWND>(hwnd), static_cast<UINT>(message), instance);
  return S_OK;
}

// ---- Video window ----

HRESULT FilterGraph::RequireVideo() const { return m_hasVideo ? S_OK : VFW_E_NOT_CONNECTED; }

HRESULT FilterGraph::put_Visible(LONG visible) {
  HRESULT hr = RequireVideo();
  if (SUCCEEDED(hr)) m_window.SetVisible(visible != OAFALSE);
  return hr;
}

HRESULT FilterGraph::get_Visible(LONG* visible) {
  if (!visible) return E_POINTER;
  *visible = m_window.Visible() ? OATRUE : OAFALSE;
  return RequireVideo();
}

HRESULT FilterGraph::put_Owner(OAHWND owner) {
  HRESULT hr = RequireVideo();
  if (FAILED(hr)) return hr;
  return m_window.SetOwner(reinterpret_cast<HWND>(owner)) ? S_OK : E_INVALIDARG;
}

HRESULT FilterGraph::get_Owner(OAHWND* owner) {
  if (!owner) return E_POINTER;
  *owner = reinterpret_cast<OAHWND>(m_window.Owner());
  return RequireVideo();
}

HRESULT FilterGraph::MoveWindow(LONG left, LONG top, LONG width, LONG height) {
  HRESULT hr = RequireVideo();
  if (FAILED(hr)) return hr;
  if (width < 0 || height < 0) return E_INVALIDARG;
  m_window.SetPosition({left, top, left + width, top + height});
  return S_OK;
}

HRESULT FilterGraph::put_Left(LONG left) {
  RECT r = m_window.Position();
  return MoveWindow(left, r.top, r.right - r.left, r.bottom - r.top);
}

HRESULT FilterGraph::put_Top(LONG top) {
  RECT r = m_window.Position();
  return MoveWindow(r.left, top, r.right - r.left, r.bottom - r.top);
}

HRESULT FilterGraph::put_Width(LONG width) {
  RECT r = m_window.Position();
  return MoveWindow(r.left, r.top, width, r.bottom - r.top);
}

HRESULT FilterGraph::put_Height(LONG height) {
  RECT r = m_window.Position();
  return MoveWindow(r.left, r.top, r.right - r.left, height);
}

HRESULT FilterGraph::SetWindowPosition(LONG left, LONG top, LONG width, LONG height) {
  return MoveWindow(left, top, width, height);
}

HRESULT FilterGraph::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) {
  if (!left || !top || !width || !height) return E_POINTER;
  RECT r = m_window.Position();
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return RequireVideo();
}

HRESULT FilterGraph::put_WindowStyle(LONG style) {
  HRESULT hr = RequireVideo();
  if (SUCCEEDED(hr)) m_window.SetStyle(style);
  return hr;
}

HRESULT FilterGraph::get_WindowStyle(LONG* style) {
  if (!style) return E_POINTER;
  *style = m_window.Style();
  return RequireVideo();
}

HRESULT FilterGraph::put_MessageDrain(OAHWND drain) {
  HRESULT hr = RequireVideo();
  if (SUCCEEDED(hr)) m_window.SetMessageDrain(reinterpret_cast<HWND>(drain));
  return hr;
}

HRESULT FilterGraph::get_MessageDrain(OAHWND* drain) {
  if (!drain) return E_POINTER;
  *drain = reinterpret_cast<OAHWND>(m_window.MessageDrain());
  return RequireVideo();
}

// ---- Current image ----

HRESULT FilterGraph::GetVideoSize(LONG* width, LONG* height) {
  if (!width || !height) return E_POINTER;
  HRESULT hr = RequireVideo();
  if (FAILED(hr)) return hr;
  *width = *height = 0;
  m_frames.WithFrame([&](const VideoFrame& frame) {
    *width = frame.width;
    *height = frame.height;
  });
  return S_OK;
}

HRESULT FilterGraph::GetCurrentImage(LONG* bufferSize, LONG* image) {
  if (!bufferSize) return E_POINTER;
  HRESULT hr = RequireVideo();
  if (FAILED(hr)) return hr;
  bool have = m_frames.WithFrame([&](const VideoFrame& frame) {
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    const size_t needed = sizeof(BITMAPINFOHEADER) + frame.pixels.size();
    if (!image) {
      *bufferSize = static_cast<LONG>(needed);
      return;
    }
    if (static_cast<size_t>(*bufferSize) < needed) {
      hr = E_OUTOFMEMORY;
      return;
    }
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = frame.width;
    header.biHeight = frame.height;  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(frame.pixels.size());
    auto* out = reinterpret_cast<uint8_t*>(image);
    std::memcpy(out, &header, sizeof header);
    out += sizeof header;
    for (int y = 0; y < frame.height; ++y) {
      std::memcpy(out + rowBytes * static_cast<size_t>(frame.height - 1 - y),
                  frame.pixels.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    }
  });
  return have ? hr : VFW_E_WRONG_STATE;
}

}  // namespace dshow
