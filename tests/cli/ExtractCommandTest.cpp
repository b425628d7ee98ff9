// `velmora --extract` and `--list-tracks` as scripts use them: the real program, without a display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "tests/cli/ProgramRun.h"
#include "tests/dshow/MediaFixtures.h"

namespace {

using cli::Outcome;
using cli::ProgramRun;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ExtractCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = cli::MakeFolder();
    ASSERT_FALSE(m_dir.empty());
    // A private, empty configuration and documents folder: the defaults are the window's.
    m_env = {"XDG_CONFIG_HOME=" + m_dir + "/config", "XDG_DOCUMENTS_DIR=" + m_dir + "/documents",
             "HOME=" + m_dir + "/home"};
  }
  void TearDown() override { cli::RemoveFolder(m_dir); }

  Outcome Run(const std::vector<std::string>& args) { return ProgramRun::Run(args, m_env); }
  // A copy of a fixture under another folder, so that several inputs share a base name.
  std::string CopyAs(const std::string& fixture, const std::string& path) {
    std::string target = m_dir + "/" + path;
    mkdir(target.substr(0, target.rfind('/')).c_str(), 0700);
    std::ofstream(target, std::ios::binary) << cli::ReadFile(fixtures::Path(fixture));
    return target;
  }

  std::string m_dir;
  std::vector<std::string> m_env;
};

TEST_F(ExtractCommand, UsageErrorsExitWithTwoBeforeTouchingAnything) {
  std::string out = m_dir + "/new";
  const std::vector<std::vector<std::string>> lines = {
      {"--extract", "-o", out, "--bogus", fixtures::Path("clip.avi")},
      {"--extract", "-o", out, "-s", "1,5", fixtures::Path("clip.avi")},
      {"--extract", "-o", out, "-s", "5", "-e", "4", fixtures::Path("clip.avi")},
      {"--extract", "-o", out, "-r", "11025", fixtures::Path("clip.avi")},
      {"--extract", "-o", out}};
  for (const auto& args : lines) {
    Outcome outcome = Run(args);
    EXPECT_EQ(outcome.exitCode, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("velmora: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("--help"), std::string::npos);
    EXPECT_FALSE(cli::Exists(out)) << "a usage error created the output folder";
  }
}

TEST_F(ExtractCommand, HelpAndVersionGoToStdout) {
  Outcome help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_NE(help.out.find("--extract"), std::string::npos);
  EXPECT_NE(help.out.find("under one second counts\n                         from 0"), std::string::npos) << help.out;
  Outcome version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "velmora " VELMORA_VERSION "\n");
}

// Three inputs called clip, one without sound and one missing: the written ones are named on stdout
// in argument order with the numbers reserved in that order; failures are named on stderr, leave no
// file and give exit 1; an existing file keeps its bytes.
TEST_F(ExtractCommand, WritesEveryFileItCanAndNamesEachInArgumentOrder) {
  std::string out = m_dir + "/out/";
  mkdir(out.c_str(), 0700);
  std::ofstream(out + "0-clip.mp3") << "someone else's";
  std::string a = CopyAs("clip.avi", "a/clip.avi");
  std::string b = CopyAs("clip.mp4", "b/clip.mp4");
  std::string c = CopyAs("clip.wmv", "c/clip.wmv");
  std::string missing = m_dir + "/missing.avi";
  std::string silent = fixtures::Path("nosound.avi");
  Outcome outcome = Run({"--extract", "-q", "-j", "2", "-s", "1", "-e", "3.5", "-o", out, a, silent, b, missing, c});
  EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
  EXPECT_EQ(Lines(outcome.out), (std::vector<std::string>{out + "1-clip.mp3", out + "2-clip.mp3", out + "3-clip.mp3"}));
  std::vector<std::string> errors = Lines(outcome.err);
  ASSERT_EQ(errors.size(), 2u) << outcome.err;
  EXPECT_EQ(errors[0].rfind("velmora: " + silent + ": ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("velmora: " + missing + ": ", 0), 0u) << errors[1];
  EXPECT_EQ(cli::ReadFile(out + "0-clip.mp3"), "someone else's");
  EXPECT_EQ(cli::FolderEntries(out), (std::vector<std::string>{"0-clip.mp3", "1-clip.mp3", "2-clip.mp3", "3-clip.mp3"}));
  // The oracle: ffmpeg's reading of each MP3 against the range asked for.
  for (const std::string& line : Lines(outcome.out)) {
    fixtures::Probe probe = fixtures::ProbeFile(line);
    EXPECT_NEAR(probe.duration, 2.5, 0.1) << line;
    EXPECT_EQ(probe.sampleRate, 44100) << line;
    EXPECT_EQ(probe.channels, 2) << line;
  }
}

TEST_F(ExtractCommand, SeveralJobsGiveTheSameNamesAndBytesAsOne) {
  std::vector<std::string> sources = {CopyAs("clip.avi", "a/clip.avi"), CopyAs("clip.mpeg", "b/clip.mpeg"),
                                      fixtures::Path("clip.mkv"), fixtures::Path("clip.wmv")};
  std::vector<std::string> names[2];
  for (int jobs : {1, 4}) {
    std::string out = m_dir + "/jobs" + std::to_string(jobs);
    // Without -q: stderr is no terminal, so it stays empty.
    std::vector<std::string> args = {"--extract", "-j", std::to_string(jobs), "-s", "1", "-e", "7", "-o", out};
    args.insert(args.end(), sources.begin(), sources.end());
    Outcome outcome = Run(args);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    for (const std::string& line : Lines(outcome.out)) names[jobs > 1].push_back(line.substr(out.size() + 1));
  }
  EXPECT_EQ(names[0], (std::vector<std::string>{"0-clip.mp3", "1-clip.mp3", "2-clip.mp3", "3-clip.mp3"}));
  EXPECT_EQ(names[1], names[0]);
  for (const std::string& name : names[0]) {
    std::string one = cli::ReadFile(m_dir + "/jobs1/" + name);
    EXPECT_GT(one.size(), 90000u) << name;
    EXPECT_TRUE(one == cli::ReadFile(m_dir + "/jobs4/" + name)) << name << " differs between -j 1 and -j 4";
  }
}

TEST_F(ExtractCommand, TakesTheSettingsAndLowersABitRateMp3CannotTake) {
  std::string out = m_dir + "/out";
  Outcome outcome = Run({"--extract", "-q", "-c", "1", "-r", "22050", "-b", "320", "-e", "0:02", "-o", out,
                         fixtures::Path("clip.avi")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("160 kbit/s is used instead of 320"), std::string::npos) << outcome.err;
  fixtures::Probe probe = fixtures::ProbeFile(out + "/0-clip.mp3");
  EXPECT_EQ(probe.sampleRate, 22050);
  EXPECT_EQ(probe.channels, 1);
  EXPECT_EQ(probe.bitRate, 160000);
  EXPECT_NEAR(probe.duration, 2.0, 0.1);
}

// Without -o the window's save folder: the remembered one while it is a folder, else the documents
// folder. The settings file is the window's: it is read, never rewritten or renamed, even when the
// window would set it aside.
TEST_F(ExtractCommand, WithoutAFolderWritesWhereTheWindowWould) {
  std::string remembered = m_dir + "/music/";
  const std::string mark = "[ProfileStore]\nVersion=1\n";
  struct Case {
    const char* what;
    std::optional<std::string> settings;  // none: no settings file
    std::string expectedFolder;
  } cases[] = {
      {"no settings file", std::nullopt, m_dir + "/documents/"},
      {"remembered folder", mark + "[Choices]\nSaveFolder=" + remembered + "\nBitRate=64\n", remembered},
      {"remembered folder gone", mark + "[Choices]\nSaveFolder=" + m_dir + "/gone/\n", m_dir + "/documents/"},
      {"damaged file", "[Choices\nSaveFolder=" + remembered + "\n", m_dir + "/documents/"},
  };
  mkdir(remembered.c_str(), 0700);
  std::string configDir = m_dir + "/config/velmora";
  std::string settingsFile = configDir + "/settings.ini";
  for (const Case& c : cases) {
    cli::RemoveFolder(m_dir + "/config");
    if (c.settings) {
      mkdir((m_dir + "/config").c_str(), 0700);
      mkdir(configDir.c_str(), 0700);
      std::ofstream(settingsFile, std::ios::binary) << *c.settings;
    }
    Outcome outcome = Run({"--extract", "-q", "-e", "1.5", fixtures::Path("clip.avi")});
    ASSERT_EQ(outcome.exitCode, 0) << c.what << ": " << outcome.err;
    EXPECT_EQ(outcome.err, "") << c.what;
    ASSERT_EQ(Lines(outcome.out).size(), 1u) << c.what << ": " << outcome.out;
    std::string written = Lines(outcome.out)[0];
    EXPECT_EQ(written.substr(0, written.rfind('/') + 1), c.expectedFolder) << c.what;
    EXPECT_GT(cli::FileSize(written), 0) << c.what;
    if (!c.settings) {
      EXPECT_FALSE(cli::Exists(m_dir + "/config")) << "a settings file was made";
    } else {
      EXPECT_EQ(cli::ReadFile(settingsFile), *c.settings) << c.what;
      EXPECT_EQ(cli::FolderEntries(configDir), std::vector<std::string>{"settings.ini"}) << c.what;
    }
  }
}

TEST_F(ExtractCommand, ListsTracksAndRefusesOneThatIsNotThere) {
  std::string source = m_dir + "/two.mkv";
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i sine=f=440:d=3 -f lavfi -i sine=f=880:d=3 -map 0 -map 1 "
                         "-c:a:0 mp3 -c:a:1 flac -ac:a:1 2 -metadata:s:a:1 language=deu '" + source + "'").c_str()),
            0);
  Outcome list = Run({"--list-tracks", source, m_dir + "/missing.mkv"});
  EXPECT_EQ(list.exitCode, 1);
  std::vector<std::string> lines = Lines(list.out);
  ASSERT_EQ(lines.size(), 3u) << list.out;
  EXPECT_EQ(lines[0], source);
  EXPECT_EQ(lines[1].substr(0, lines[1].rfind(", ")), "  1: und, MPEG-1 Layer 3 (MP3), 1 channel, 44100 Hz");
  EXPECT_EQ(lines[2].substr(0, lines[2].rfind(", ")), "  2: de, Free Lossless Audio Codec (FLAC), 2 channels, 44100 Hz");
  for (const std::string& line : {lines[1], lines[2]}) {
    EXPECT_EQ(line.substr(line.rfind(", ") + 2, 9), "00:00:03.") << line;  // the window's time format
  }
  EXPECT_EQ(list.err, "velmora: " + m_dir + "/missing.mkv: No such file.\n");

  std::string out = m_dir + "/out";
  Outcome third = Run({"--extract", "-q", "-t", "3", "-o", out, source});
  EXPECT_EQ(third.exitCode, 1);
  EXPECT_NE(third.err.find("no sound track 3 (it has 2)"), std::string::npos) << third.err;
  EXPECT_EQ(cli::FolderEntries(out), std::vector<std::string>{}) << "the reservation was not removed";
  Outcome second = Run({"--extract", "-q", "-t", "2", "-e", "2", "-o", out, source});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(fixtures::ProbeFile(out + "/0-two.mp3").channels, 2) << "not the second, stereo track";
}

// The source is a pipe the test holds open, so the run cannot end before the signal, however fast
// the machine is. A second file waits for its turn (-j 1): its reserved name goes.
class Interruption : public ExtractCommand, public ::testing::WithParamInterface<int> {};

TEST_P(Interruption, StopsTheRunKeepsThePartialFileAndNamesIt) {
  std::string pipe = m_dir + "/held.avi";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string out = m_dir + "/out";
  ProgramRun run({"--extract", "-j", "1", "-o", out, pipe, fixtures::Path("clip.avi")}, m_env);
  // Opening the writing end succeeds once the program reads; a program that never reads fails the
  // test instead of blocking it.
  int feed = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((feed = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GE(feed, 0) << "the program never opened its source";
  fcntl(feed, F_SETFL, 0);
  std::string head = cli::ReadFile(fixtures::Path("long60.avi")).substr(0, 400000);
  ASSERT_EQ(write(feed, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  std::string partial = out + "/0-held.mp3";
  while (cli::FileSize(partial) <= 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GT(cli::FileSize(partial), 0);
  run.Signal(GetParam());
  // The program names the partial file, then stops the graph, which waits for the source's read:
  // the pipe's end lets that read return.
  while (run.Err().find("interrupted") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(feed);
  Outcome outcome = run.Finish(60);
  EXPECT_EQ(outcome.exitCode, 128 + GetParam());
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "velmora: " + pipe + ": interrupted; the partial file is kept: " + partial + "\n");
  EXPECT_GT(cli::FileSize(partial), 0);
  EXPECT_EQ(cli::FolderEntries(out), std::vector<std::string>{"0-held.mp3"});
}

INSTANTIATE_TEST_SUITE_P(Signals, Interruption, ::testing::Values(SIGINT, SIGTERM));

// What follows the last "cursor up, erase" of the terminal's text: the whole lines drawn since.
std::vector<std::string> LastFrame(const std::string& text, int* pnLinesUp) {
  size_t erase = text.rfind("\033[J");
  if (erase == std::string::npos) return {};
  size_t up = text.rfind("\033[", erase - 1);
  *pnLinesUp = std::atoi(text.c_str() + up + 2);
  // A line still being written is not part of it yet.
  size_t end = text.rfind('\n');
  return end == std::string::npos || end < erase ? std::vector<std::string>{} : Lines(text.substr(erase + 3, end - erase - 2));
}

// Each line: bar, percentage, speed as a multiple of real time, time left, the file's name.
const std::regex kBarLine(R"(\[[#-]{24}\] +(\d+)% +(\d+\.\d)x +(\d+:\d\d) left  (.+))");

// An hour of sound takes long enough to extract, however fast the machine, for the bars to show
// progress before the test interrupts the run.
TEST_F(ExtractCommand, DrawsABarPerRunningFileOnATerminalInPlaceAndClearsItForMessages) {
  // A name longer than the terminal is wide: its line is cut to the end of the name, never wrapped.
  std::string longName = m_dir + "/" + std::string(150, 'n') + ".wav";
  std::string shortName = m_dir + "/short.wav";
  ASSERT_EQ(std::system(("ffmpeg -v error -f lavfi -i sine=f=440:r=8000:d=3600 -c:a pcm_u8 '" + shortName + "'").c_str()),
            0);
  ASSERT_EQ(link(shortName.c_str(), longName.c_str()), 0);
  std::string out = m_dir + "/out";
  ProgramRun run({"--extract", "-j", "2", "-o", out, longName, shortName}, m_env, ProgramRun::ErrorOutput::Terminal);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  // Waits for a frame in which both files have made progress: a percentage and a time left.
  std::vector<std::string> frame;
  int nLinesUp = 0;
  auto bothMoving = [&] {
    frame = LastFrame(run.Err(), &nLinesUp);
    if (frame.size() != 2) return false;
    for (const std::string& line : frame) {
      std::smatch match;
      if (!std::regex_match(line, match, kBarLine) || std::stoi(match[1]) == 0) return false;
    }
    return true;
  };
  while (!bothMoving() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(bothMoving()) << run.Err();
  EXPECT_EQ(nLinesUp, 2) << "the two lines were not redrawn in place";
  std::smatch match;
  ASSERT_TRUE(std::regex_match(frame[0], match, kBarLine)) << frame[0];
  EXPECT_LT(frame[0].size(), size_t{ProgramRun::kTerminalColumns});
  EXPECT_EQ(match[4].str().substr(0, 3), "...") << frame[0];
  EXPECT_EQ(longName.substr(longName.size() - (match[4].length() - 3)), match[4].str().substr(3));
  ASSERT_TRUE(std::regex_match(frame[1], match, kBarLine)) << frame[1];
  EXPECT_EQ(match[4], shortName);
  EXPECT_GT(std::stod(match[2]), 0.0);

  // The interruption's messages replace the bars, which do not come back.
  run.Signal(SIGINT);
  Outcome outcome = run.Finish(60);
  EXPECT_EQ(outcome.exitCode, 130);
  EXPECT_EQ(LastFrame(outcome.err, &nLinesUp),
            (std::vector<std::string>{"velmora: " + longName + ": interrupted; the partial file is kept: " + out +
                                          "/0-" + std::string(150, 'n') + ".mp3",
                                      "velmora: " + shortName + ": interrupted; the partial file is kept: " + out +
                                          "/0-short.mp3"}))
      << outcome.err;
}

}  // namespace
