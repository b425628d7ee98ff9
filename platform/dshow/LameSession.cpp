#include "platform/dshow/LameSession.h"

#include <lame/lame.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <span>

#include "platform/dshow/Mp3FrameLayout.h"

namespace dshow {

namespace {

// LAME's own bound for what one call can give back: 1.25 times the samples plus 7200 bytes.
size_t OutputBound(size_t frames) { return frames + frames / 4 + 7200; }

// Keeps each call's output buffer small however large the hand-over is.
constexpr size_t kFramesPerCall = 16384;

// Well above any overshoot a sound decoder gives (a few dB), far below what overflows LAME's sums.
constexpr float kLoudestSample = 8.0f;

bool IsSafe(float sample) { return std::isfinite(sample) && std::fabs(sample) <= kLoudestSample; }

// A damaged source can decode to NaN, infinities or absurd values, on which LAME's psychoacoustic
// model fails an assertion and ends the whole program. Such samples become silence or the bound; a
// sound without them is passed on as it is, uncopied.
const float* SafeSamples(const float* samples, size_t count, std::vector<float>* scratch) {
  if (std::all_of(samples, samples + count, IsSafe)) return samples;
  scratch->assign(samples, samples + count);
  for (float& sample : *scratch) {
    sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -kLoudestSample, kLoudestSample);
  }
  return scratch->data();
}

}  // namespace

int LameSession::NearestBitrate(int rate, int kbps) {
  const std::span<const int> bitrates = Mp3Bitrates(rate);
  int best = bitrates.front();
  for (int candidate : bitrates) {
    if (std::abs(candidate - kbps) < std::abs(best - kbps)) best = candidate;
  }
  return best;
}

bool LameSession::Open(int rate, int channels, const Settings& settings, bool infoFrame) {
  Close();
  if (channels < 1 || channels > 2) return false;
  m_lame = lame_init();
  if (!m_lame) return false;
  const int kbps = NearestBitrate(rate, settings.kbps);
  lame_set_in_samplerate(m_lame, rate);
  // Never resample inside LAME: the rate asked for is the rate written.
  lame_set_out_samplerate(m_lame, rate);
  lame_set_num_channels(m_lame, channels);
  lame_set_mode(m_lame, channels == 1 ? MONO : settings.jointStereo ? JOINT_STEREO : STEREO);
  if (settings.average) {
    lame_set_VBR(m_lame, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(m_lame, kbps);
  } else {
    lame_set_VBR(m_lame, vbr_off);
    lame_set_brate(m_lame, kbps);
  }
  lame_set_quality(m_lame, settings.quality);
  // The Info frame carries the frame count, the encoder delay and the padding: decoders that read
  // it give exactly the samples that went in.
  lame_set_bWriteVbrTag(m_lame, infoFrame ? 1 : 0);
  lame_set_write_id3tag_automatic(m_lame, 0);
  if (lame_init_params(m_lame) < 0) {
    Close();
    return false;
  }
  m_rate = rate;
  m_channels = channels;
  return true;
}

void LameSession::Close() {
  if (m_lame) lame_close(m_lame);
  m_lame = nullptr;
  m_rate = 0;
  m_channels = 0;
}

bool LameSession::Encode(const float* samples, size_t frames, std::vector<unsigned char>* out) {
  if (!m_lame) return false;
  while (frames > 0) {
    const size_t chunk = frames < kFramesPerCall ? frames : kFramesPerCall;
    const size_t used = out->size();
    out->resize(used + OutputBound(chunk));
    const int n = static_cast<int>(chunk);
    const float* safe = SafeSamples(samples, chunk * static_cast<size_t>(m_channels), &m_scratch);
    // LAME's interleaved call always reads two channels; mono goes through the planar one.
    int written = m_channels == 2
                      ? lame_encode_buffer_interleaved_ieee_float(m_lame, safe, n, out->data() + used,
                                                                  static_cast<int>(out->size() - used))
                      : lame_encode_buffer_ieee_float(m_lame, safe, safe, n, out->data() + used,
                                                      static_cast<int>(out->size() - used));
    if (written < 0) {
      out->resize(used);
      return false;
    }
    out->resize(used + static_cast<size_t>(written));
    samples += chunk * static_cast<size_t>(m_channels);
    frames -= chunk;
  }
  return true;
}

bool LameSession::Finish(std::vector<unsigned char>* out) {
  if (!m_lame) return false;
  const size_t used = out->size();
  out->resize(used + OutputBound(0));
  int written = lame_encode_flush(m_lame, out->data() + used, static_cast<int>(out->size() - used));
  out->resize(used + static_cast<size_t>(written > 0 ? written : 0));
  return written >= 0;
}

std::vector<unsigned char> LameSession::InfoFrame() const {
  std::vector<unsigned char> frame;
  if (!m_lame) return frame;
  size_t size = lame_get_lametag_frame(m_lame, nullptr, 0);
  if (size == 0) return frame;
  frame.resize(size);
  if (lame_get_lametag_frame(m_lame, frame.data(), frame.size()) != size) frame.clear();
  return frame;
}

}  // namespace dshow
