// The oracle for extracted sound: ffmpeg decodes the source's sound track, placed on the source's time
// line by its timestamps (silence where the track has none), and the MP3 the engine wrote; the two
// are compared block by block for each tone's level and the block's loudness, and for their length.
// Header-only, so that the slow test program shares it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

// Interleaved 32-bit float samples.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float At(size_t frame, int channel) const {
    size_t index = frame * static_cast<size_t>(channels) + static_cast<size_t>(channel);
    return index < samples.size() ? samples[index] : 0.0f;
  }
};

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline Pcm ReadFloats(const std::string& command, int rate, int channels) {
  Pcm pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return pcm;
  float buffer[4096];
  size_t n;
  while ((n = fread(buffer, sizeof(float), 4096, pipe.get())) > 0) pcm.samples.insert(pcm.samples.end(), buffer, buffer + n);
  pcm.samples.resize(pcm.Frames() * static_cast<size_t>(channels));
  return pcm;
}

// The codec of sound track `track`, as ffprobe names it.
inline std::string SoundCodec(const std::string& path, int track) {
  std::string command = "ffprobe -v error -select_streams a:" + std::to_string(track) +
                        " -show_entries stream=codec_name -of csv=p=0 " + Quoted(path) + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char line[64] = {};
  if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return "";
  std::string codec(line);
  while (!codec.empty() && std::isspace(static_cast<unsigned char>(codec.back()))) codec.pop_back();
  return codec;
}

// Sound track `track` (0-based, in the container's order) at `rate`, every channel kept. Time 0 is the
// source's start as ffmpeg sees it (the earliest of its streams); silence fills the time before the
// track's first sample and every gap in its timestamps.
inline Pcm DecodeTrack(const std::string& path, int track, int rate, int channels) {
  // ffmpeg's WMA decoder hands each frame out with the next packet's time: its sound comes one frame
  // (46 ms at 44.1 kHz) after the picture it was made with, and runs on past the picture's end by as
  // much. Each frame goes back to its own packet's time.
  const std::string codec = SoundCodec(path, track);
  const std::string wmaFix = codec == "wmav1" || codec == "wmav2" ? "asetpts=PTS-NB_SAMPLES/SR/TB," : "";
  // Every stream goes to a second, null output as it is: in MPEG streams ffmpeg takes the source's
  // start from the streams in use only, so with the sound alone a track that starts after the
  // picture would lose its lead of silence.
  std::string command = "ffmpeg -nostdin -v error -i " + Quoted(path) + " -map 0:a:" + std::to_string(track) +
                        " -af " + wmaFix + "aresample=async=1:min_hard_comp=0.005:first_pts=0,aresample=" +
                        std::to_string(rate) +
                        " -f f32le -c:a pcm_f32le - -map 0 -c copy -f null - 2>/dev/null";
  return ReadFloats(command, rate, channels);
}

// The MP3 as a player decodes it.
inline Pcm DecodeMp3(const std::string& path, int rate, int channels) {
  return ReadFloats("ffmpeg -nostdin -v error -i " + Quoted(path) + " -f f32le -c:a pcm_f32le - 2>/dev/null", rate,
                    channels);
}

// The source's length as ffprobe reads it from the container.
inline double Duration(const std::string& path) {
  std::string command = "ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quoted(path) + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char line[64] = {};
  if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return -1;
  return std::atof(line);
}

// The first frame whose sound is clearly above silence, in any channel; the length if none is.
inline long Onset(const Pcm& pcm) {
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    if (std::fabs(pcm.samples[i]) > 0.02f) return static_cast<long>(i / static_cast<size_t>(pcm.channels));
  }
  return static_cast<long>(pcm.Frames());
}

// Whether the MP3's first frame is an Info or Xing frame with LAME's encoder delay and padding.
inline bool HasGaplessHeader(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  char head[2048] = {};
  size_t n = std::fread(head, 1, sizeof head, file.get());
  std::string text(head, n);
  return (text.find("Info") != std::string::npos || text.find("Xing") != std::string::npos) &&
         text.find("LAME") != std::string::npos;
}

// The program's downmix (GStreamer's standard one): front and LFE at full weight, centre -3 dB,
// surround -6 dB, each output channel's weights scaled to sum to one. Channels in the WAVE order
// FL FR FC LFE BL BR; stereo and mono are taken as they are or averaged.
inline std::vector<std::vector<double>> DownmixWeights(int from, int to) {
  if (from == to) {
    std::vector<std::vector<double>> identity(static_cast<size_t>(to), std::vector<double>(static_cast<size_t>(from)));
    for (int i = 0; i < to; ++i) identity[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
    return identity;
  }
  if (from == 1) return std::vector<std::vector<double>>(static_cast<size_t>(to), {1.0});
  if (from == 2 && to == 1) return {{0.5, 0.5}};
  const double c = std::sqrt(0.5);
  std::vector<std::vector<double>> rows;
  if (to == 2) {
    rows = {{1, 0, c, 1, 0.5, 0}, {0, 1, c, 1, 0, 0.5}};
  } else {
    rows = {{1, 1, c, 1, 0.5, 0.5}};
  }
  for (auto& row : rows) {
    double sum = 0;
    for (double w : row) sum += w;
    for (double& w : row) w /= sum;
  }
  return rows;
}

inline Pcm Downmix(const Pcm& in, int channels) {
  auto weights = DownmixWeights(in.channels, channels);
  Pcm out;
  out.rate = in.rate;
  out.channels = channels;
  out.samples.resize(in.Frames() * static_cast<size_t>(channels));
  for (size_t f = 0; f < in.Frames(); ++f) {
    for (int o = 0; o < channels; ++o) {
      double sum = 0;
      for (int i = 0; i < in.channels; ++i) sum += weights[static_cast<size_t>(o)][static_cast<size_t>(i)] * in.At(f, i);
      out.samples[f * static_cast<size_t>(channels) + static_cast<size_t>(o)] = static_cast<float>(sum);
    }
  }
  return out;
}

// Frames [first, first + count) of `in`, silence where `in` has none.
inline Pcm Window(const Pcm& in, long first, size_t count) {
  Pcm out;
  out.rate = in.rate;
  out.channels = in.channels;
  out.samples.assign(count * static_cast<size_t>(in.channels), 0.0f);
  for (size_t f = 0; f < count; ++f) {
    long source = first + static_cast<long>(f);
    if (source < 0 || static_cast<size_t>(source) >= in.Frames()) continue;
    for (int c = 0; c < in.channels; ++c) out.samples[f * static_cast<size_t>(in.channels) + static_cast<size_t>(c)] = in.At(static_cast<size_t>(source), c);
  }
  return out;
}

// The amplitude of a sine of `hz` in frames [first, first + count) of one channel.
inline double ToneAmplitude(const Pcm& pcm, int channel, size_t first, size_t count, double hz) {
  double re = 0, im = 0;
  const double step = 2 * M_PI * hz / pcm.rate;
  for (size_t i = 0; i < count; ++i) {
    double v = pcm.At(first + i, channel);
    re += v * std::cos(step * static_cast<double>(i));
    im += v * std::sin(step * static_cast<double>(i));
  }
  return 2 * std::hypot(re, im) / static_cast<double>(count);
}

inline double Rms(const Pcm& pcm, int channel, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(pcm.At(first + i, channel)) * pcm.At(first + i, channel);
  return std::sqrt(sum / static_cast<double>(count));
}

inline double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// Below this a block counts as silence: far under any tone, far over a decoder's rounding.
constexpr double kSilentRms = 1e-3;
constexpr double kToleranceDb = 1.0;

// Compares `actual` (the MP3, starting `delay` frames late) with `expected` (the oracle's range),
// in blocks of a tenth of a second. A block next to a change between sound and silence is left out:
// the MP3's frames smear such an edge over a few milliseconds. Returns what differs, empty if nothing.
inline std::string CompareBlocks(const Pcm& expected, const Pcm& actual, size_t delay, const std::vector<double>& tones) {
  std::ostringstream faults;
  const size_t block = static_cast<size_t>(expected.rate / 10);
  // Only blocks the MP3 holds whole: without a gapless header its decoder keeps back the last samples.
  const size_t available = actual.Frames() > delay ? actual.Frames() - delay : 0;
  const size_t blocks = std::min(expected.Frames(), available) / block;
  auto silent = [&](size_t b) {
    for (int c = 0; c < expected.channels; ++c) {
      if (Rms(expected, c, b * block, block) >= kSilentRms) return false;
    }
    return true;
  };
  int reported = 0;
  // The first and last blocks hold the MP3's fade in and out.
  for (size_t b = 1; b + 1 < blocks && reported < 5; ++b) {
    bool quiet = silent(b);
    if (silent(b - 1) != quiet || silent(b + 1) != quiet) continue;
    const double at = static_cast<double>(b * block) / expected.rate;
    for (int c = 0; c < expected.channels; ++c) {
      double want = Rms(expected, c, b * block, block);
      double got = Rms(actual, c, b * block + delay, block);
      if (quiet) {
        if (got >= kSilentRms * 3) {
          faults << "at " << at << " s channel " << c << ": sound (rms " << got << ") where the source has none\n";
          ++reported;
        }
        continue;
      }
      if (std::fabs(Db(got / want)) > kToleranceDb) {
        faults << "at " << at << " s channel " << c << ": level " << Db(got / want) << " dB off\n";
        ++reported;
      }
      for (double hz : tones) {
        double wantTone = ToneAmplitude(expected, c, b * block, block, hz);
        if (wantTone < 0.01) continue;
        double gotTone = ToneAmplitude(actual, c, b * block + delay, block, hz);
        if (std::fabs(Db(gotTone / wantTone)) > kToleranceDb) {
          faults << "at " << at << " s channel " << c << ": the " << hz << " Hz tone is " << Db(gotTone / wantTone)
                 << " dB off\n";
          ++reported;
        }
      }
    }
  }
  return faults.str();
}

}  // namespace oracle
