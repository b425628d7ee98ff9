// The command line of `velmora --extract` and `velmora --list-tracks`: what the user asked for, read
// and checked before any file is touched.
#pragma once

#include <string>
#include <vector>

#include "platform/win/windef.h"

enum class CommandAction {
  OpenWindow,   // no option at all: the window opens (with FILE, when one is given)
  Extract,
  ListTracks,
  Help,
  Version,
  UsageError,
};

struct CommandLineOptions {
  CommandAction action = CommandAction::OpenWindow;
  LONGLONG llStartMs = 0;
  LONGLONG llEndMs = -1;     // -1: the end of the source
  std::string strOutputDir;  // empty: the save folder the window would use
  int nKbps = 128;
  int nSampleRate = 44100;
  int nChannels = 2;
  int nTrack = 0;  // 0: the first track that decodes
  int nJobs = 0;   // 0: the number of processors
  bool bQuiet = false;
  std::vector<std::string> files;
  std::string strError;  // for UsageError: what was wrong, without the program's name
};

// True when the arguments are for the command line rather than the window: any option before "--".
bool IsCommandLine(int argc, char** argv);

CommandLineOptions ParseCommandLine(int argc, char** argv);

// TIME: seconds ("12.5") or [[HH:]MM:]SS[.mmm], '.' as the decimal point whatever the locale.
// False for anything else (a sign, a comma, minutes or seconds of 60 and more after a colon).
bool ParseTime(const std::string& text, LONGLONG* pllMs);

// MP3 at the sample rates of MPEG-2 (16, 22.05, 24 kHz) takes at most 160 kbit/s: a higher bit rate
// becomes 160, as the encoder does in the window.
int BitRateAtSampleRate(int nKbps, int nSampleRate);

// The usage text of --help.
std::string CommandLineHelp();
