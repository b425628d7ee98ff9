// The command line's parsing: one table of good and bad command lines, and the TIME forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLineOptions.h"

namespace {

CommandLineOptions Parse(std::vector<std::string> args) {
  // Puts a program name in front, as argv[0] is, so each case lists only the real arguments.
  args.insert(args.begin(), "velmora");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // argv points into args' own strings, which stay unchanged until the call returns. The trailing
  // nullptr is not counted in argc.
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

struct LineCase {
  std::vector<std::string> args;
  CommandAction action;
  const char* check;  // what else must hold, or the text the usage error must contain
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, AreReadAsMeant) {
  const LineCase& c = GetParam();
  CommandLineOptions options = Parse(c.args);
  // On a wrong action the parser's error text is printed, and the rest of the case is skipped.
  ASSERT_EQ(options.action, c.action) << options.strError;
  std::string check = c.check;
  // For usage errors, check is a substring the message must contain. For other actions it selects
  // a set of expectations, and an empty check tests the action alone.
  if (c.action == CommandAction::UsageError) {
    EXPECT_NE(options.strError.find(check), std::string::npos) << options.strError;
  } else if (check == "defaults") {
    EXPECT_EQ(options.llStartMs, 0);
    // -1 is the end left when no end time is given.
    EXPECT_EQ(options.llEndMs, -1);
    EXPECT_EQ(options.nKbps, 128);
    EXPECT_EQ(options.nSampleRate, 44100);
    EXPECT_EQ(options.nChannels, 2);
    EXPECT_EQ(options.nTrack, 0);
    EXPECT_EQ(options.nJobs, 0);
    EXPECT_FALSE(options.bQuiet);
    EXPECT_TRUE(options.strOutputDir.empty());
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.avi"}));
  } else if (check == "all") {
    // "1:23.5" is 60000 + 23500 = 83500 ms. "1:02:03.004" is 3600000 + 120000 + 3004 = 3723004 ms.
    // "-c1" shows a value attached to a short option, and "--" makes "-b.avi" a file.
    EXPECT_EQ(options.llStartMs, 83500);
    EXPECT_EQ(options.llEndMs, 3723004);
    EXPECT_EQ(options.strOutputDir, "out dir");
    EXPECT_EQ(options.nKbps, 320);
    EXPECT_EQ(options.nSampleRate, 22050);
    EXPECT_EQ(options.nChannels, 1);
    EXPECT_EQ(options.nTrack, 3);
    EXPECT_EQ(options.nJobs, 4);
    EXPECT_TRUE(options.bQuiet);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.avi", "-b.avi", "c d.mkv"}));
  } else if (check == "window") {
    EXPECT_EQ(options.files, (std::vector<std::string>{"-x.avi"}));
  }
}

// Options may follow files ("a.avi --list-tracks"), and a bad value is reported even beside
// --version. The end must be strictly after the start: 10 to 10, 20 s to 0:10, and an end of 0
// against the default start are all refused. For the overflowing job count only the field's name
// is checked.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    ::testing::Values(
        LineCase{{"--extract", "a.avi"}, CommandAction::Extract, "defaults"},
        LineCase{{"--extract", "-s", "1:23.5", "--end=1:02:03.004", "-o", "out dir", "-b", "320", "--rate", "22050",
                  "-c1", "-t", "3", "--jobs", "4", "-q", "a.avi", "--", "-b.avi", "c d.mkv"},
                 CommandAction::Extract, "all"},
        LineCase{{"a.avi", "--list-tracks"}, CommandAction::ListTracks, ""},
        LineCase{{"--", "-x.avi"}, CommandAction::OpenWindow, "window"},
        LineCase{{"--help"}, CommandAction::Help, ""},
        LineCase{{"--extract", "--version", "-b", "999"}, CommandAction::UsageError, "bit rate '999'"},
        LineCase{{"--version"}, CommandAction::Version, ""},
        LineCase{{"--extract"}, CommandAction::UsageError, "no FILE"},
        LineCase{{"--extract", "--frobnicate", "a.avi"}, CommandAction::UsageError, "unknown option '--frobnicate'"},
        LineCase{{"--extract", "-x", "a.avi"}, CommandAction::UsageError, "unknown option '-x'"},
        LineCase{{"--extract", "a.avi", "-s"}, CommandAction::UsageError, "needs a value"},
        LineCase{{"-s", "5", "a.avi"}, CommandAction::UsageError, "need --extract"},
        LineCase{{"--extract", "--list-tracks", "a.avi"}, CommandAction::UsageError, "together"},
        LineCase{{"--extract", "-s", "1,5", "a.avi"}, CommandAction::UsageError, "start time '1,5'"},
        LineCase{{"--extract", "-e", "-3", "a.avi"}, CommandAction::UsageError, "end time '-3'"},
        LineCase{{"--extract", "-s", "10", "-e", "10", "a.avi"}, CommandAction::UsageError, "after the start"},
        LineCase{{"--extract", "-s", "20", "-e", "0:10", "a.avi"}, CommandAction::UsageError, "after the start"},
        LineCase{{"--extract", "-e", "0", "a.avi"}, CommandAction::UsageError, "after the start"},
        LineCase{{"--extract", "-b", "100", "a.avi"}, CommandAction::UsageError, "bit rate '100'"},
        LineCase{{"--extract", "-b", "128k", "a.avi"}, CommandAction::UsageError, "bit rate '128k'"},
        LineCase{{"--extract", "-r", "44.1", "a.avi"}, CommandAction::UsageError, "sample rate '44.1'"},
        LineCase{{"--extract", "-r", "8000", "a.avi"}, CommandAction::UsageError, "sample rate '8000'"},
        LineCase{{"--extract", "-c", "6", "a.avi"}, CommandAction::UsageError, "channel count '6'"},
        LineCase{{"--extract", "-t", "0", "a.avi"}, CommandAction::UsageError, "track number '0'"},
        LineCase{{"--extract", "-j", "0", "a.avi"}, CommandAction::UsageError, "number of jobs '0'"},
        LineCase{{"--extract", "-j", "99999999999", "a.avi"}, CommandAction::UsageError, "number of jobs"},
        LineCase{{"--extract", "-o", "", "a.avi"}, CommandAction::UsageError, "output folder"}));

// No arguments, a lone file, a lone "-" or anything after "--" opens the window. An option
// anywhere before "--", even after a file or alone like "-q", makes it a command.
TEST(CommandLineChoice, OnlyOptionsBeforeDoubleDashLeaveTheWindow) {
  struct Case {
    std::vector<std::string> args;
    bool command;
  } cases[] = {{{}, false},
               {{"clip.avi"}, false},
               {{"-"}, false},
               {{"--", "-clip.avi"}, false},
               {{"clip.avi", "--extract"}, true},
               {{"--help"}, true},
               {{"-q"}, true}};
  for (Case& c : cases) {
    c.args.insert(c.args.begin(), "velmora");
    std::vector<char*> argv;
    for (std::string& arg : c.args) argv.push_back(arg.data());
    // Unlike Parse, argv here has no trailing nullptr, and argc counts every entry including the
    // program name.
    EXPECT_EQ(IsCommandLine(static_cast<int>(argv.size()), argv.data()), c.command) << ::testing::PrintToString(c.args);
  }
}

// Plain seconds may exceed 59 ("90"), and so may the leading field of a clock ("100:00" is 6000000
// ms). A later field needs two digits below 60, so "1:5" and "1:60" are refused. A point needs
// digits on both sides and at most three after it.
TEST(TimeText, IsSecondsOrAClockWithAPoint) {
  struct Case {
    const char* text;
    LONGLONG ms;  // -1: refused
  } cases[] = {{"0", 0},          {"12", 12000},       {"12.5", 12500},       {"0.999", 999},
               {"90", 90000},     {"1:30", 90000},     {"01:30.25", 90250},   {"1:00:00", 3600000},
               {"100:00", 6000000}, {"1:02:03.004", 3723004}, {"", -1},        {".5", -1},
               {"5.", -1},        {"1.2345", -1},      {"1,5", -1},           {"-1", -1},
               {"+1", -1},        {"1:60", -1},        {"1:5", -1},           {"1:00:60", -1},
               {"1:2:3:4", -1},   {"1::00", -1},       {"1e3", -1},           {" 1", -1},
               {"99999999999999", -1}};
  for (const Case& c : cases) {
    LONGLONG ms = -1;
    bool parsed = ParseTime(c.text, &ms);
    // ms is preset to -1, and only the success flag decides whether the text was taken.
    EXPECT_EQ(parsed, c.ms >= 0) << '"' << c.text << '"';
    // The value is compared only when both sides agree that the text parses, so a wrong verdict is
    // reported once, above.
    if (parsed && c.ms >= 0) {
      EXPECT_EQ(ms, c.ms) << c.text;
    }
  }
}

// At the sample rates below 32000 tested here, a request over 160 is lowered to 160 and one at or
// below it is kept. At 32000 and 48000, 320 is kept.
TEST(BitRate, IsLoweredOnlyWhereMp3CannotTakeIt) {
  EXPECT_EQ(BitRateAtSampleRate(320, 22050), 160);
  EXPECT_EQ(BitRateAtSampleRate(192, 16000), 160);
  EXPECT_EQ(BitRateAtSampleRate(160, 24000), 160);
  EXPECT_EQ(BitRateAtSampleRate(64, 16000), 64);
  EXPECT_EQ(BitRateAtSampleRate(320, 32000), 320);
  EXPECT_EQ(BitRateAtSampleRate(320, 48000), 320);
}

}  // namespace
