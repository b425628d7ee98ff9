// One run of libmp3lame: 32-bit float sound in, MP3 frames out, and at the end the LAME/Info frame
// that belongs in place of the empty frame LAME puts first (frame count, encoder delay, padding).
#pragma once

#include <cstddef>
#include <vector>

struct lame_global_struct;

namespace dshow {

class LameSession {
 public:
  struct Settings {
    int kbps = 128;
    // LAME's algorithm quality, 0 (best, slowest) to 9.
    int quality = 3;
    bool jointStereo = true;
    // Average bit rate around kbps instead of a constant one.
    bool average = false;
  };

  LameSession() = default;
  ~LameSession() { Close(); }
  LameSession(const LameSession&) = delete;
  LameSession& operator=(const LameSession&) = delete;

  // False when LAME refuses the format; the session is closed then. Without `infoFrame` the first
  // frame is sound: for a stretch that goes on another encoding's stream.
  bool Open(int rate, int channels, const Settings& settings, bool infoFrame = true);
  void Close();
  bool IsOpen() const { return m_lame != nullptr; }
  int Rate() const { return m_rate; }
  int Channels() const { return m_channels; }

  // Encodes `frames` frames of interleaved samples (full scale +-1.0) and appends the MP3 bytes that
  // became ready to `out`. The first bytes a session gives are LAME's empty Info frame.
  bool Encode(const float* samples, size_t frames, std::vector<unsigned char>* out);
  // Encodes what LAME still holds and appends the last frames.
  bool Finish(std::vector<unsigned char>* out);
  // After Finish: the final Info frame, the same size as the empty one; empty when LAME wrote none.
  std::vector<unsigned char> InfoFrame() const;

  // The bit rate MPEG audio can carry at this sample rate nearest to kbps, the lower one on a tie:
  // 16, 22.05 and 24 kHz (and below) allow 8 to 160 kbit/s, 32 to 48 kHz 32 to 320 kbit/s.
  static int NearestBitrate(int rate, int kbps);

 private:
  lame_global_struct* m_lame = nullptr;
  int m_rate = 0;
  int m_channels = 0;
  std::vector<float> m_scratch;  // a mended copy of samples LAME cannot take
};

}  // namespace dshow
