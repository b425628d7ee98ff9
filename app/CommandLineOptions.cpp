/*
 * Turns argv into a CommandLineOptions. Without any option before "--", every argument is a file
 * for the window. Otherwise getopt_long reads the options, TakeOption checks each value as it
 * comes, and the remaining arguments become files. The first mistake returns a UsageError that
 * carries strError, before any file is touched. BitRateAtSampleRate is also used by the extraction
 * command.
 */
#include "app/CommandLineOptions.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const int kBitRates[] = {64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
const int kSampleRates[] = {16000, 22050, 24000, 32000, 44100, 48000};
const int kHighestMpeg2Kbps = 160;

// Values from 1000 up cannot clash with the characters returned for short options.
enum LongOnly { kOptExtract = 1000, kOptListTracks, kOptHelp, kOptVersion };

// The all-null entry ends the table for getopt_long.
const option kOptions[] = {
    {"extract", no_argument, nullptr, kOptExtract},
    {"list-tracks", no_argument, nullptr, kOptListTracks},
    {"start", required_argument, nullptr, 's'},
    {"end", required_argument, nullptr, 'e'},
    {"output-dir", required_argument, nullptr, 'o'},
    {"bitrate", required_argument, nullptr, 'b'},
    {"rate", required_argument, nullptr, 'r'},
    {"channels", required_argument, nullptr, 'c'},
    {"track", required_argument, nullptr, 't'},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};

// A decimal number of digits only, fitting an int.
bool ParseCount(const char* text, int* pnValue) {
  // At most nine digits keeps the value under 1,000,000,000, so atoi cannot overflow an int; empty
  // text fails.
  if (*text == '\0' || std::strlen(text) > 9) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  *pnValue = std::atoi(text);
  return true;
}

template <size_t N>
bool IsListed(int nValue, const int (&list)[N]) {
  return std::find(std::begin(list), std::end(list), nValue) != std::end(list);
}

bool ParseDigits(const std::string& text, LONGLONG* pllValue) {
  // Twelve digits at most, 999,999,999,999, fits a LONGLONG; empty text fails, which rejects
  // "1::2" and ":5".
  if (text.empty() || text.size() > 12) return false;
  LONGLONG value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *pllValue = value;
  return true;
}

// Takes one option's value into the options; false after setting strError.
bool TakeOption(int nOption, const char* pszValue, CommandLineOptions& options) {
  std::string value = pszValue ? pszValue : "";
  auto fail = [&](const std::string& what) {
    options.strError = what;
    return false;
  };
  switch (nOption) {
    case 's':
      return ParseTime(value, &options.llStartMs) || fail("invalid start time '" + value + "' (seconds such as 12.5, or [[HH:]MM:]SS[.mmm])");
    case 'e':
      return ParseTime(value, &options.llEndMs) || fail("invalid end time '" + value + "' (seconds such as 12.5, or [[HH:]MM:]SS[.mmm])");
    case 'o':
      // Only checks the value; the caller has already stored the folder.
      return !value.empty() || fail("the output folder must not be empty");
    case 'b':
      return (ParseCount(pszValue, &options.nKbps) && IsListed(options.nKbps, kBitRates)) ||
             fail("invalid bit rate '" + value + "' (one of 64 80 96 112 128 160 192 224 256 320)");
    case 'r':
      return (ParseCount(pszValue, &options.nSampleRate) && IsListed(options.nSampleRate, kSampleRates)) ||
             fail("invalid sample rate '" + value + "' (one of 16000 22050 24000 32000 44100 48000)");
    case 'c':
      return (ParseCount(pszValue, &options.nChannels) && (options.nChannels == 1 || options.nChannels == 2)) ||
             fail("invalid channel count '" + value + "' (1 or 2)");
    case 't':
      return (ParseCount(pszValue, &options.nTrack) && options.nTrack >= 1) ||
             fail("invalid track number '" + value + "' (1 for the first sound track)");
    case 'j':
      return (ParseCount(pszValue, &options.nJobs) && options.nJobs >= 1) ||
             fail("invalid number of jobs '" + value + "' (1 or more)");
    // Options with no value to check, such as -q, pass.
    default:
      return true;
  }
}

// An empty what keeps the strError that TakeOption set.
CommandLineOptions UsageError(CommandLineOptions options, const std::string& what) {
  options.action = CommandAction::UsageError;
  if (!what.empty()) options.strError = what;
  return options;
}

}  // namespace

bool IsCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    // A lone "-" counts as a file name; a "--" before any option means window mode, so "-- -a.mkv"
    // opens the window with -a.mkv.
    if (argv[i][0] == '-' && argv[i][1] != '\0') return true;
  }
  return false;
}

bool ParseTime(const std::string& text, LONGLONG* pllMs) {
  // Example: "1:02:03.5" splits into "1:02:03" and "5"; the parts give (1*60+2)*60+3 = 3723
  // seconds and the fraction pads to 500, so 3723500 ms.
  std::string whole = text, fraction;
  size_t dot = text.find('.');
  if (dot != std::string::npos) {
    whole = text.substr(0, dot);
    fraction = text.substr(dot + 1);
    // Rejects a fraction that is empty or longer than three digits, such as "5." or "1.2345"; a
    // second '.' lands in the fraction and fails ParseDigits.
    if (fraction.empty() || fraction.size() > 3) return false;
  }
  std::vector<std::string> parts;
  size_t begin = 0;
  for (;;) {
    size_t colon = whole.find(':', begin);
    // Empty parts are kept, and ParseDigits then rejects them.
    parts.push_back(whole.substr(begin, colon == std::string::npos ? std::string::npos : colon - begin));
    if (colon == std::string::npos) break;
    begin = colon + 1;
  }
  if (parts.size() > 3) return false;
  LONGLONG seconds = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    LONGLONG value = 0;
    if (!ParseDigits(parts[i], &value)) return false;
    // Every unit after the first is a position on the clock face: 60 and more is a mistake.
    if (i > 0 && (parts[i].size() != 2 || value >= 60)) return false;
    seconds = seconds * 60 + value;
  }
  LONGLONG ms = 0;
  if (!fraction.empty() && !ParseDigits(fraction, &ms)) return false;
  // Pads the fraction to milliseconds: "5" becomes 500 and "05" becomes 50.
  for (size_t i = fraction.size(); i < 3; ++i) ms *= 10;
  // Rejects times too large for seconds times 1000 times 10000 to fit a LONGLONG.
  if (seconds > LLONG_MAX / 1000 / 10000) return false;
  *pllMs = seconds * 1000 + ms;
  return true;
}

int BitRateAtSampleRate(int nKbps, int nSampleRate) {
  // Example: 192 at 22050 Hz becomes 160, while at 32000 Hz and above every listed rate is kept.
  return nSampleRate < 32000 && nKbps > kHighestMpeg2Kbps ? kHighestMpeg2Kbps : nKbps;
}

CommandLineOptions ParseCommandLine(int argc, char** argv) {
  CommandLineOptions options;
  // Window mode: every argument except "--" is a file, and action stays OpenWindow.
  if (!IsCommandLine(argc, argv)) {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--") != 0) options.files.push_back(argv[i]);
    }
    return options;
  }
  bool bExtract = false, bList = false, bHelp = false, bVersion = false, bOther = false;
  bool bEnd = false;
  optind = 0;  // GNU getopt starts afresh, so the parser can run more than once
  // opterr = 0 silences getopt's own messages. The leading ':' in the option string makes a
  // missing value return ':' rather than '?', so each case gets its own text.
  opterr = 0;
  int nOption;
  while ((nOption = getopt_long(argc, argv, ":s:e:o:b:r:c:t:j:q", kOptions, nullptr)) != -1) {
    switch (nOption) {
      case kOptExtract: bExtract = true; break;
      case kOptListTracks: bList = true; break;
      case kOptHelp: bHelp = true; break;
      case kOptVersion: bVersion = true; break;
      case ':':
        // argv[optind - 1] is the option that lacked its value.
        return UsageError(options, std::string("option '") + argv[optind - 1] + "' needs a value");
      case '?':
        // optopt holds the character of an unknown short option and is 0 for an unknown long one,
        // whose text is then taken from argv.
        return UsageError(options, optopt ? std::string("unknown option '-") + static_cast<char>(optopt) + "'"
                                          : std::string("unknown option '") + argv[optind - 1] + "'");
      default:
        bOther = true;
        bEnd |= nOption == 'e';
        if (nOption == 'q') options.bQuiet = true;
        // Stored here, because TakeOption only checks that the value is not empty.
        if (nOption == 'o') options.strOutputDir = optarg;
        if (!TakeOption(nOption, optarg, options)) return UsageError(options, "");
    }
  }
  // GNU getopt_long moves non-options to the end, so files and options may be mixed.
  for (int i = optind; i < argc; ++i) options.files.push_back(argv[i]);
  // Help, then version, win over every later check, such as missing files or a missing --extract.
  if (bHelp) return options.action = CommandAction::Help, options;
  if (bVersion) return options.action = CommandAction::Version, options;
  if (bExtract && bList) return UsageError(options, "--extract and --list-tracks cannot be used together");
  if (!bExtract && !bList) {
    return UsageError(options, bOther ? "these options need --extract" : "unknown use of options");
  }
  if (options.files.empty()) return UsageError(options, "no FILE given");
  // Checked only when -e was given, since the default end of -1 stands for the source's end; an
  // end equal to the start is rejected too.
  if (bEnd && options.llEndMs <= options.llStartMs) return UsageError(options, "the end must come after the start");
  options.action = bExtract ? CommandAction::Extract : CommandAction::ListTracks;
  return options;
}

std::string CommandLineHelp() {
  return "Usage: velmora [FILE]\n"
         "       velmora --extract [OPTIONS] FILE...\n"
         "       velmora --list-tracks FILE...\n"
         "\n"
         "Without options the window opens (with FILE, when one is given).\n"
         "--extract writes the sound of each FILE as <n>-<name>.mp3, with the smallest free number n,\n"
         "without a window; it never overwrites a file. The path of each MP3 written is printed, one\n"
         "per line, in the order of the FILEs.\n"
         "\n"
         "  -s, --start TIME       start of the range; default 0. A start under one second counts\n"
         "                         from 0, as in the window.\n"
         "  -e, --end TIME         end of the range; default the end of the source\n"
         "                         TIME is seconds (12.5) or [[HH:]MM:]SS[.mmm], with '.' as the\n"
         "                         decimal point in every language.\n"
         "  -o, --output-dir DIR   folder for the MP3 files; default the save folder of the window\n"
         "  -b, --bitrate KBPS     64 80 96 112 128 160 192 224 256 320; default 128. At 16000, 22050\n"
         "                         and 24000 Hz MP3 takes at most 160.\n"
         "  -r, --rate HZ          16000 22050 24000 32000 44100 48000; default 44100\n"
         "  -c, --channels 1|2     default 2\n"
         "  -t, --track N          sound track N (1 is the first, in the file's order); default the\n"
         "                         first track that can be decoded\n"
         "      --list-tracks      print the sound tracks of each FILE and write nothing\n"
         "  -j, --jobs N           files extracted at once; default the number of processors\n"
         "  -q, --quiet            no progress display\n"
         "      --help             this text\n"
         "      --version          the program's version\n"
         "\n"
         "Exit status: 0 when every file was written, 1 when any failed (the others are still\n"
         "written), 2 for a mistake on the command line (nothing is touched then), 130 or 143 when\n"
         "interrupted (partial files are kept and named).\n";
}
