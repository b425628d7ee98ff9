/*
 * Builds a track's name from "Track", its number, its language in parentheses, then codec,
 * channels and sample rate joined by commas, leaving out empty texts and zero values. The plain
 * and menu forms share Text; the menu form doubles '&' in the file's texts so they show as
 * written.
 */
#include "ui/SoundTrackText.h"

#include <cstdio>

namespace {

std::string ChannelsText(int nChannels) {
  if (nChannels == 1) return "mono";
  if (nChannels == 2) return "stereo";
  return std::to_string(nChannels) + " channels";
}

// 48000 gives "48 kHz", 44100 "44.1 kHz", 22050 "22.05 kHz"; a point whatever the locale.
std::string RateText(int nSampleRate) {
  char fraction[8];
  // Padding to three digits keeps leading zeros: 22050 leaves "050", trimmed to "05".
  std::snprintf(fraction, sizeof fraction, "%03d", nSampleRate % 1000);
  std::string decimals = fraction;
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  return std::to_string(nSampleRate / 1000) + (decimals.empty() ? "" : "." + decimals) + " kHz";
}

std::string DoubledAmpersands(const std::string& text) {
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == '&') doubled += '&';
  }
  return doubled;
}

std::string Details(const SOUNDTRACKINFO& track) {
  std::string details = track.szCodec;
  // A comma goes in only after something already written, so a track without a codec starts with
  // its channels.
  if (track.nChannels > 0) details += (details.empty() ? "" : ", ") + ChannelsText(track.nChannels);
  if (track.nSampleRate > 0) details += (details.empty() ? "" : ", ") + RateText(track.nSampleRate);
  return details;
}

// `pszNumberKey` goes before the number; `escape` prepares the file's own texts for a menu.
std::string Text(const SOUNDTRACKINFO& track, const char* pszNumberKey, std::string (*escape)(const std::string&)) {
  std::string text = std::string("Track ") + pszNumberKey + std::to_string(track.nNumber);
  if (track.szLanguage[0] != '\0') text += " (" + escape(track.szLanguage) + ")";
  std::string details = Details(track);
  return details.empty() ? text : text + ": " + escape(details);
}

std::string Unchanged(const std::string& text) { return text; }

}  // namespace

std::string SoundTrackText(const SOUNDTRACKINFO& track) { return Text(track, "", &Unchanged); }

std::string SoundTrackMenuText(const SOUNDTRACKINFO& track) {
  // Only tracks 1 to 9 get an '&' before their number, making it the item's key; it goes in
  // unescaped, so it stays a marker.
  return Text(track, track.nNumber >= 1 && track.nNumber <= 9 ? "&" : "", &DoubledAmpersands);
}
