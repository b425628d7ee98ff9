// Every text the media engine shows the user about opening a video and extracting its sound, in one
// place so that the window and the command line say the same.
#pragma once

#include <string>

#include "platform/com/winerror.h"
#include "platform/win/windef.h"

// A position or duration in the window's time format, "%02d:%02d:%02d.%03d".
std::string FormatTimeMs(LONGLONG llMs);

// Why a video could not be opened for preview, or empty when the result tells nothing specific.
// `decoder` names what is missing when no installed decoder takes a stream.
std::string OpenFailureMessage(HRESULT hr, const std::string& decoder, const std::string& video);
// Why no extraction graph could be built from a video.
std::string ExtractionFailureMessage(HRESULT hr, const std::string& decoder, const std::string& video);

// A band whose start and end are the same.
std::string EmptyRangeMessage();
// A range that starts at or after the end of the video.
std::string RangeAfterEndMessage(LONGLONG llDurationMs);
// A range that starts after the beginning of a video read from a pipe, which cannot go forward
// without reading all before.
std::string PipeRangeMessage(const std::string& video);
// A range that holds no sound; the sound runs from llSoundStartMs to llSoundEndMs.
std::string NoSoundInRangeMessage(LONGLONG llStartMs, LONGLONG llStopMs, LONGLONG llSoundStartMs,
                                  LONGLONG llSoundEndMs);
// A range that gave no sound where the engine could not learn where the sound lies.
std::string NothingExtractedMessage(const std::string& video);
// A run that ended before the end of the range; what was written stays in `output`.
std::string StoppedShortMessage(LONGLONG llHeldMs, LONGLONG llRangeMs, const std::string& output);
// A run in which the graph made no progress for `nSeconds` seconds.
std::string StalledMessage(int nSeconds, const std::string& video, const std::string& output, bool bKept);
// A run that a read or write error ended.
std::string RunErrorMessage(const std::string& output, bool bKept);
