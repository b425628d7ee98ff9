// The small text rules of the main window: time texts, rate texts, sound-track names and the browser
// command.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ui/HomePageCommand.h"
#include "ui/RateText.h"
#include "ui/SoundTrackText.h"
#include "ui/TimeText.h"

TEST(TimeText, HoursAreNotLimitedToTwoDigits) {
  struct Case {
    int ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00.000"},       {999, "00:00:00.999"},       {59999, "00:00:59.999"},
      {3723004, "01:02:03.004"}, {360000000, "100:00:00.000"}, {2147483647, "596:31:23.647"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTimeText(c.ms), c.text) << c.ms;
}

TEST(RateText, ChoicesBecomeHertzAndBytesPerSecond) {
  struct Case {
    const char* text;
    int sampleRate;
    int byteRate;
  } cases[] = {
      {"44.1", 44100, 5512}, {"22.05", 22050, 2756}, {"48", 48000, 6000},   {"16", 16000, 2000},
      {"128", 128000, 16000}, {"320", 320000, 40000}, {"64", 64000, 8000}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SampleRateFromText(c.text), c.sampleRate) << c.text;
    EXPECT_EQ(ByteRateFromText(c.text), c.byteRate) << c.text;
  }
}

TEST(RateText, DecimalPointWhateverTheLocale) {
  // A locale with a decimal comma must not turn "44.1" into 44. tools/bootstrap generates both.
  struct RestoreLocale {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ~RestoreLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
  } restore;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name << " is not installed: run tools/bootstrap";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << name;
    EXPECT_EQ(SampleRateFromText("44.1"), 44100) << name;
    EXPECT_EQ(SampleRateFromText("22.05"), 22050) << name;
  }
}

TEST(BrowserCommand, CutAtThePlaceholderThenBlankAndAddress) {
  const std::string address = "https://velmora.example.org/";
  struct Case {
    const char* registered;
    std::string command;
  } cases[] = {
      // A quoted placeholder after a blank keeps that blank: the address follows two blanks.
      {"/usr/bin/web \"%1\"", "/usr/bin/web  " + address},
      {"/usr/bin/web %1", "/usr/bin/web  " + address},
      {"/usr/bin/web", "/usr/bin/web " + address},
      {"/usr/bin/web --new %1 --private", "/usr/bin/web --new  " + address},
      {"\"/opt/my web/run\" \"%1\" -x", "\"/opt/my web/run\"  " + address},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildBrowserCommand(c.registered, address), c.command) << c.registered;
}

TEST(SoundTrackText, NamesWhatTheFileTellsAndLeavesOutTheRest) {
  struct Case {
    SOUNDTRACKINFO track;
    const char* text;
    const char* menuText;
  } cases[] = {
      {{2, "de", "AC-3 (ATSC A/52)", 2, 48000, 4000}, "Track 2 (de): AC-3 (ATSC A/52), stereo, 48 kHz",
       "Track &2 (de): AC-3 (ATSC A/52), stereo, 48 kHz"},
      {{1, "", "Vorbis", 1, 22050, -1}, "Track 1: Vorbis, mono, 22.05 kHz", "Track &1: Vorbis, mono, 22.05 kHz"},
      {{3, "fr", "AAC", 6, 44100, -1}, "Track 3 (fr): AAC, 6 channels, 44.1 kHz", "Track &3 (fr): AAC, 6 channels, 44.1 kHz"},
      // Unknown channels and rate are left out; an '&' of the file is no menu key.
      {{4, "x&y", "R&D codec", 0, 0, -1}, "Track 4 (x&y): R&D codec", "Track &4 (x&&y): R&&D codec"},
      {{12, "", "", 0, 0, -1}, "Track 12", "Track 12"},  // only 1 to 9 are keys
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundTrackText(c.track), c.text);
    EXPECT_EQ(SoundTrackMenuText(c.track), c.menuText);
  }
}
