/*
 * Builds the texts shown to the user when a video cannot be opened or extracted. Cause turns a
 * result code into a sentence. OpenFailureMessage returns empty when no cause is known, while
 * ExtractionFailureMessage falls back to a no-sound-track sentence. The other builders fill in
 * times through FormatTimeMs and end in kNothingWritten, or in a kept or not-kept sentence chosen
 * by the caller.
 */
#include "media/ExtractionMessages.h"

#include <cstdio>

#include "platform/dshow/dshow.h"

namespace {

// Shared clause, appended after a comma or as a sentence of its own.
const char kNothingWritten[] = "so no MP3 file was written";

// The sentence that says why a video cannot be used, or empty when the result names no cause.
std::string Cause(HRESULT hr, const std::string& decoder) {
  // The decoder name is used only by the two unsupported-format cases. When it is empty, a generic
  // phrase stands in, giving "(missing: a decoder)".
  switch (hr) {
    case VFW_E_UNSUPPORTED_AUDIO:
      return "The sound track of this video is in a format that no installed decoder reads (missing: " +
             (decoder.empty() ? std::string("a sound decoder") : decoder) + ")";
    case VFW_E_UNSUPPORTED_VIDEO:
      return "This video is in a format that no installed decoder reads (missing: " +
             (decoder.empty() ? std::string("a decoder") : decoder) + ")";
    // Four different read failures share one sentence.
    case VFW_E_INVALID_FILE_FORMAT:
    case VFW_E_UNKNOWN_FILE_TYPE:
    case VFW_E_UNSUPPORTED_STREAM:
    case VFW_E_FILE_TOO_SHORT:
      return "This file is damaged or is not a video that can be read";
    case VFW_E_TIMEOUT:
      return "This video could not be opened in time (it may be damaged, or its drive does not answer)";
    case HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND):
      return "This video cannot be found";
    default:
      return "";
  }
}

}  // namespace

std::string FormatTimeMs(LONGLONG llMs) {
  // Negative times print as zero. For example, 3723004 ms gives 1 h, 62 % 60 = 2 min, 3723 % 60 =
  // 3 s and 4 ms, so "01:02:03.004".
  if (llMs < 0) llMs = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(llMs / 3600000),
                static_cast<int>(llMs / 60000 % 60), static_cast<int>(llMs / 1000 % 60), static_cast<int>(llMs % 1000));
  return text;
}

std::string OpenFailureMessage(HRESULT hr, const std::string& decoder, const std::string& video) {
  std::string cause = Cause(hr, decoder);
  // An empty cause is returned as it is, so the caller can tell that no known reason applies.
  return cause.empty() ? cause : cause + ":\n" + video;
}

std::string ExtractionFailureMessage(HRESULT hr, const std::string& decoder, const std::string& video) {
  std::string cause = Cause(hr, decoder);
  // Everything that does not name another cause found no sound track to take.
  if (cause.empty()) cause = "This video has no sound track that can be extracted";
  // For example, VFW_E_UNSUPPORTED_VIDEO with no decoder gives "...reads (missing: a decoder), so
  // no MP3 file was written:" followed by the video on a new line.
  return cause + ", " + kNothingWritten + ":\n" + video;
}

std::string EmptyRangeMessage() {
  // The std::string wrap is what lets + join the pieces; two character arrays cannot be added.
  return "The marked range is empty: its start and its end are at the same place, " + std::string(kNothingWritten) +
         ". Please mark a longer range.";
}

std::string RangeAfterEndMessage(LONGLONG llDurationMs) {
  return "The marked range starts after the end of this video (" + FormatTimeMs(llDurationMs) + "), " +
         kNothingWritten + ".";
}

std::string PipeRangeMessage(const std::string& video) {
  return "This video comes through a pipe, which can only be read once from its beginning, " +
         std::string(kNothingWritten) + ". Please mark a range that starts at 00:00:00.000, or save the video as a "
         "file first:\n" + video;
}

std::string NoSoundInRangeMessage(LONGLONG llStartMs, LONGLONG llStopMs, LONGLONG llSoundStartMs,
                                  LONGLONG llSoundEndMs) {
  // All four times go through FormatTimeMs, so negative sound bounds print as 00:00:00.000.
  return "The marked range (" + FormatTimeMs(llStartMs) + " to " + FormatTimeMs(llStopMs) +
         ") holds no sound: the sound of this video starts at " + FormatTimeMs(llSoundStartMs) + " and ends at " +
         FormatTimeMs(llSoundEndMs) + ", " + kNothingWritten + ". Please mark a range within the sound.";
}

std::string NothingExtractedMessage(const std::string& video) {
  return "No sound of the marked range could be extracted from this video, " + std::string(kNothingWritten) +
         ":\n" + video;
}

std::string StoppedShortMessage(LONGLONG llHeldMs, LONGLONG llRangeMs, const std::string& output) {
  // This message always names the output, since a short file is kept.
  return "The extraction ended before the end of the marked range: the MP3 file holds " + FormatTimeMs(llHeldMs) +
         " of " + FormatTimeMs(llRangeMs) + ". The video's data may end early or be damaged.\nWhat was written is "
         "kept in:\n" + output;
}

std::string StalledMessage(int nSeconds, const std::string& video, const std::string& output, bool bKept) {
  std::string text = "The extraction was stopped because it made no progress for " + std::to_string(nSeconds) +
                     " seconds while reading:\n" + video;
  // bKept chooses the ending; the output path appears only when the file was kept.
  return text + (bKept ? "\nWhat was written so far is kept in:\n" + output : "\nNo MP3 file was written.");
}

std::string RunErrorMessage(const std::string& output, bool bKept) {
  std::string text =
      "The extraction stopped because of an error (the video could not be read further, the disk is full, or the "
      "output file was removed).";
  // Same ending as StalledMessage, for aborts that are not stalls.
  return text + (bKept ? "\nWhat was written so far is kept in:\n" + output : "\nNo MP3 file was written.");
}
