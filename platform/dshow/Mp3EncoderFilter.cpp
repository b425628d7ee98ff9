#include "platform/dshow/Mp3EncoderFilter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dshow/LameEncoder.h"

namespace dshow {

namespace {

constexpr DWORD kMpegSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// LAME's algorithm quality for the filter's three efforts. Standard is LAME's own default (3), the
// setting its authors tuned as the balance of speed and sound, and the one the ffmpeg command line
// uses unless told otherwise; fast and high are LAME's -f (7) and -h (2).
int LameQuality(DWORD effort) {
  constexpr int kQualities[] = {7, 3, 2};
  return kQualities[effort < 3 ? effort : 1];
}

GstElement* MakeCapsFilter(const std::string& caps) {
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  GstCaps* parsed = gst_caps_from_string(caps.c_str());
  g_object_set(filter, "caps", parsed, nullptr);
  gst_caps_unref(parsed);
  return filter;
}

// Decoders hand over a few milliseconds of sound per buffer. The encoder's thread takes it in batches
// of half a second: each batch it takes frees room in the hand-over queue and wakes the decoding
// thread, which then decodes a batch in one go instead of a packet at a time. Measured on a 10-minute
// AVI (whole clip, medians of 4, wall time against ffmpeg in the same run, streaming threads under
// the batch policy): 50 ms batches 1.01 with 24000 thread switches, 200 ms 0.98 with 6100, 500 ms
// 0.97 with 2600, 1 s 0.97, 2 s 0.96 with 3 MB more peak memory. The element is an optimisation:
// without it the chain works the same.
GstElement* MakeBatcher() {
  GstElement* batcher = gst_element_factory_make("audiobuffersplit", nullptr);
  if (!batcher) return nullptr;
  GValue duration = G_VALUE_INIT;
  g_value_init(&duration, GST_TYPE_FRACTION);
  gst_value_set_fraction(&duration, 1, 2);
  g_object_set_property(G_OBJECT(batcher), "output-buffer-duration", &duration);
  g_value_unset(&duration);
  return batcher;
}

// LAME takes most of an extraction's time (about two thirds of the processor time): it gets a
// streaming thread of its own, so demuxing and decoding run beside it on another core. Measured as
// above: a queue of 1 s ran dry whenever the decoding thread was held up (15.9 s), 3 s was as fast as
// 10 s or faster (11.8 s against 14.8 s) with 2.5 MB less peak memory (3 s of stereo float sound is
// about 1 MB).
GstElement* MakeHandover() {
  GstElement* queue = gst_element_factory_make("queue", nullptr);
  if (queue) {
    g_object_set(queue, "max-size-time", guint64{3 * GST_SECOND}, "max-size-buffers", 0u, "max-size-bytes",
                 guint{4 * 1024 * 1024}, nullptr);
  }
  return queue;
}

bool LinkInOrder(const std::vector<GstElement*>& chain) {
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!gst_element_link(chain[i - 1], chain[i])) return false;
  }
  return true;
}

void AddGhostPad(GstElement* bin, GstElement* element, const char* padName) {
  GstPad* pad = gst_element_get_static_pad(element, padName);
  gst_element_add_pad(bin, gst_ghost_pad_new(padName, pad));
  gst_object_unref(pad);
}

}  // namespace

HRESULT Mp3EncoderFilter::Create(REFIID riid, void** ppv) {
  auto* filter = new Mp3EncoderFilter;
  HRESULT hr = filter->QueryInterface(riid, ppv);
  filter->Release();
  return hr;
}

Mp3EncoderFilter::~Mp3EncoderFilter() {
  if (m_element) gst_object_unref(m_element);
}

HRESULT Mp3EncoderFilter::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_Mp3EncoderFilter;
  return S_OK;
}

HRESULT Mp3EncoderFilter::Get(DWORD value, DWORD* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

HRESULT Mp3EncoderFilter::Set(DWORD* setting, DWORD value, bool valid) {
  if (!valid) return E_INVALIDARG;
  if (m_element) return VFW_E_WRONG_STATE;
  *setting = value;
  return S_OK;
}

HRESULT Mp3EncoderFilter::set_EncoderQuality(DWORD quality) { return Set(&m_quality, quality, quality <= 2); }

HRESULT Mp3EncoderFilter::set_Bitrate(DWORD kbps) { return Set(&m_bitrate, kbps, kbps >= 8 && kbps <= 320); }

HRESULT Mp3EncoderFilter::set_VariableBitrate(DWORD variable) { return Set(&m_variable, variable, variable <= 1); }

HRESULT Mp3EncoderFilter::set_SampleRate(DWORD hertz) {
  bool valid = std::find(std::begin(kMpegSampleRates), std::end(kMpegSampleRates), hertz) != std::end(kMpegSampleRates);
  return Set(&m_sampleRate, hertz, valid);
}

HRESULT Mp3EncoderFilter::set_ChannelMode(DWORD mode) {
  return Set(&m_channelMode, mode, mode <= MP3_CHANNELS_MONO);
}

HRESULT Mp3EncoderFilter::Prepare() {
  if (m_element) return S_OK;
  GstElement* bin = BuildBin();
  if (!bin) return VFW_E_CANNOT_RENDER;
  m_element = GST_ELEMENT(gst_object_ref_sink(bin));
  return S_OK;
}

GstElement* Mp3EncoderFilter::BuildBin() const {
  if (!RegisterLameEncoder()) return nullptr;
  const int channels = m_channelMode == MP3_CHANNELS_MONO ? 1 : 2;
  GstElement* encoder = gst_element_factory_make(kLameEncoderFactory, nullptr);
  GstElement* batcher = MakeBatcher();
  std::vector<GstElement*> chain = {
      gst_element_factory_make("audioconvert", nullptr),
      gst_element_factory_make("audioresample", nullptr),
      MakeCapsFilter("audio/x-raw,rate=" + std::to_string(m_sampleRate) + ",channels=" + std::to_string(channels)),
      batcher,
      MakeHandover(),
      encoder,
  };
  // Every element but the batcher is needed.
  const bool complete = std::count(chain.begin(), chain.end(), nullptr) == (batcher ? 0 : 1);
  std::erase(chain, nullptr);
  GstElement* bin = gst_bin_new("Lame");
  for (GstElement* element : chain) gst_bin_add(GST_BIN(bin), element);
  if (!complete || !LinkInOrder(chain)) {
    gst_object_unref(gst_object_ref_sink(bin));
    return nullptr;
  }
  // Both stereo modes are coded as LAME's joint stereo, which picks left/right or mid/side frame by
  // frame, as LAME, lamemp3enc and ffmpeg do by default: plain left/right coding left 3 dB more coding
  // noise on sound alike in both channels at the same bit rate (measured against lamemp3enc).
  g_object_set(encoder, "bitrate", static_cast<guint>(m_bitrate), "quality", LameQuality(m_quality), "joint-stereo",
               TRUE, "average", m_variable != 0 ? TRUE : FALSE,
               nullptr);
  AddGhostPad(bin, chain.front(), "sink");
  AddGhostPad(bin, chain.back(), "src");
  return bin;
}

}  // namespace dshow
