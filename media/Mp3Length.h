// How much sound an MP3 file holds, read from its frame headers: what a finished extraction is
// checked against before it counts as done.
#pragma once

#include <string>

#include "platform/win/windef.h"

// Milliseconds of sound in the file's MPEG audio frames (a leading ID3v2 tag and a LAME/Xing/Info
// frame hold none); 0 for a file without frames, -1 when it cannot be read.
LONGLONG Mp3LengthMs(const std::string& path);
