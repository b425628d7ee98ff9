// A video that comes through a named pipe, as `velmora --extract` gets it from a shell's process
// substitution or a download in progress: read once, from its beginning, with no length known before.
// The MP3 is held against ffmpeg decoding the same video from its file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "media/ExtractionMessages.h"
#include "tests/media/MediaTestSupport.h"
#include "tests/media/SoundOracle.h"

namespace {

using namespace mediatest;

// 8 s of pictures and a 440 Hz tone that sounds every other second, so that sound repeated, lost or
// moved shows; in `format`, whose muxer writes no length when its output is not a file (Matroska).
std::string BeepingVideo(const std::string& format) {
  std::string path = fixtures::Path("pipe-beeps." + format);
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return path;
  std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=160x120:rate=25:duration=8 "
                        "-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t)*gte(mod(t\\,2)\\,1):s=44100:d=8' -c:v mpeg4 "
                        "-c:a libmp3lame -f " + std::string(format == "mkv" ? "matroska" : format) + " - > '" + path +
                        ".partial.'$$ && mv '" + path + ".partial.'$$ '" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

// 6 s of pictures and two sound tracks, 440 Hz then 880 Hz, in Matroska.
std::string TwoTrackVideo() {
  std::string path = fixtures::Path("pipe-two-tracks.mkv");
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return path;
  std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=160x120:rate=25:duration=6 "
                        "-f lavfi -i sine=frequency=440:duration=6 -f lavfi -i sine=frequency=880:duration=6 "
                        "-map 0 -map 1 -map 2 -c:v mpeg4 -c:a libmp3lame -f matroska - > '" + path +
                        ".partial.'$$ && mv '" + path + ".partial.'$$ '" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

// Writes a file into a named pipe from a thread: whole, then closes, or only its first `share` and
// then holds the pipe open, as a writer that has gone quiet, until released or two minutes passed.
class PipeWriter {
 public:
  PipeWriter(const std::string& pipe, const std::string& file, double share) {
    ::signal(SIGPIPE, SIG_IGN);  // a reader that closes early must fail a write, not end the test
    EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * share));
    m_thread = std::thread([this, pipe, bytes, share] { Feed(pipe, bytes, share < 1); });
  }
  ~PipeWriter() {
    m_released = true;
    m_thread.join();
  }
  void Release() { m_released = true; }
  // The writer let go of the pipe by itself, after waiting its longest: whoever read it hung.
  bool GaveUp() const { return m_gaveUp; }

 private:
  void Feed(const std::string& pipe, const std::string& bytes, bool hold) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int fd = -1;
    // Opening fails until a reader has the pipe open; a reader that never comes ends the wait.
    while ((fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && !m_released &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    for (size_t done = 0; done < bytes.size();) {
      ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    while (hold && !m_released && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_gaveUp = hold && !m_released;
    ::close(fd);
  }

  std::atomic<bool> m_released{false};
  std::atomic<bool> m_gaveUp{false};
  std::thread m_thread;
};

class PipeSource : public MediaTest {
 protected:
  std::string LastMessage() const { return m_host->Messages().empty() ? "" : m_host->Messages().back(); }
};

TEST_F(PipeSource, IsReadOnceFromItsBeginningToTheRangesEndAsFfmpegDecodesTheFile) {
  struct Case {
    const char* format;
    LONGLONG endMs;
  } cases[] = {{"mkv", LLONG_MAX / 10000}, {"mkv", 5000}, {"avi", LLONG_MAX / 10000}, {"avi", 5000}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string video = BeepingVideo(c.format);
    const std::string dir = m_folder.Dir(std::to_string(n));
    const std::string pipe = m_folder.Dir() + "pipe" + std::to_string(n++);
    const std::string label = std::string(c.format) + " to " + std::to_string(c.endMs);
    PipeWriter writer(pipe, video, 1.0);
    CMediaGraph graph;
    ASSERT_TRUE(Build(graph, MakeRequest(pipe, dir, 0, c.endMs))) << label << ": " << LastMessage();
    const std::string output = graph.m_szOutputPath;
    EXPECT_TRUE(graph.RunExtraction(&m_host->Progress())) << label << ": " << LastMessage();

    // The video's own length: a probe of a Matroska file without one guesses it wrong.
    const double seconds = std::min(c.endMs / 1000.0, 8.0);
    EXPECT_NEAR(fixtures::ProbeFile(output).duration, seconds, 0.1) << label;
    oracle::Pcm mp3 = oracle::DecodeMp3(output, 44100, 2);
    oracle::Pcm expected = oracle::Window(oracle::Downmix(oracle::DecodeTrack(video, 0, 44100, 1), 2), 0,
                                          static_cast<size_t>(seconds * 44100));
    const long delay = oracle::Onset(mp3) - oracle::Onset(expected);
    EXPECT_NEAR(delay, 1105, 1152) << label << ": out of sync, in samples";
    std::string faults = oracle::CompareBlocks(expected, mp3, static_cast<size_t>(std::max(delay, 0L)), {440});
    EXPECT_TRUE(faults.empty()) << label << ":\n" << faults;
  }
}

TEST_F(PipeSource, ARangeThatStartsLaterIsRefusedWithAMessageAndNoFile) {
  const std::string dir = m_folder.Dir("out");
  const std::string pipe = m_folder.Dir() + "pipe";
  PipeWriter writer(pipe, BeepingVideo("mkv"), 1.0);
  CMediaGraph graph;
  EXPECT_FALSE(Build(graph, MakeRequest(pipe, dir, 2000, 5000)));
  ASSERT_EQ(m_host->Messages().size(), 1u);
  EXPECT_EQ(m_host->Messages()[0], PipeRangeMessage(pipe));
  EXPECT_TRUE(Entries(dir).empty()) << Entries(dir).front();
}

// A pipe cannot be looked through for its tracks and then read again: the chosen track is found
// while the extraction reads it, counting sound tracks as they appear in the file's order.
TEST_F(PipeSource, TheChosenSoundTrackIsExtractedFromAPipeReadOnce) {
  const struct {
    int track;
    double hz;
    double otherHz;
  } cases[] = {{1, 440, 880}, {2, 880, 440}};
  for (const auto& c : cases) {
    const std::string label = "track " + std::to_string(c.track);
    const std::string dir = m_folder.Dir("out" + std::to_string(c.track));
    const std::string pipe = m_folder.Dir() + "pipe" + std::to_string(c.track);
    PipeWriter writer(pipe, TwoTrackVideo(), 1.0);
    CMediaGraph graph;
    ExtractRequest request = MakeRequest(pipe, dir, 0, 6000);
    request.nTrack = c.track;
    ASSERT_TRUE(Build(graph, request)) << label << ": " << LastMessage();
    const std::string output = graph.m_szOutputPath;
    ASSERT_TRUE(graph.RunExtraction(&m_host->Progress())) << label << ": " << LastMessage();

    EXPECT_NEAR(fixtures::ProbeFile(output).duration, 6.0, 0.1) << label;
    const oracle::Pcm mp3 = oracle::DecodeMp3(output, 44100, 2);
    EXPECT_GT(oracle::ToneAmplitude(mp3, 0, 44100, 44100, c.hz), 0.1) << label;
    EXPECT_LT(oracle::ToneAmplitude(mp3, 0, 44100, 44100, c.otherHz), 0.01) << label;
  }
}

// A writer that stops sending without closing: the run stops on its stall and says so, instead of
// waiting in a read for as long as the writer keeps the pipe open.
TEST_F(PipeSource, AWriterThatGoesQuietStopsTheRunWithAMessageWhileItHoldsThePipe) {
  const std::string dir = m_folder.Dir("out");
  const std::string pipe = m_folder.Dir() + "pipe";
  PipeWriter writer(pipe, BeepingVideo("mkv"), 0.5);
  CMediaGraph graph;
  ASSERT_TRUE(Build(graph, MakeRequest(pipe, dir, 0, LLONG_MAX / 10000))) << LastMessage();
  EXPECT_FALSE(graph.RunExtraction(&m_host->Progress()));
  EXPECT_FALSE(writer.GaveUp()) << "the run ended only because the writer closed the pipe";
  writer.Release();
  ASSERT_EQ(m_host->Messages().size(), 1u);
  EXPECT_NE(m_host->Messages()[0].find(pipe), std::string::npos) << m_host->Messages()[0];
  EXPECT_NE(m_host->Messages()[0].find("made no progress for 10 seconds"), std::string::npos) << m_host->Messages()[0];
}

}  // namespace
