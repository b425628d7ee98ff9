// A media file's sound tracks. They are numbered 1, 2, ... in the container's stream order; these are
// the numbers users see everywhere, and the extraction source's IAMStreamSelect takes number - 1.
#pragma once

#include <vector>

#include "platform/com/objbase.h"
#include "platform/win/windef.h"

struct SOUNDTRACKINFO {
  int nNumber;            // 1-based, in the container's order
  char szLanguage[16];    // the code the file gives ("en", "deu"); empty when it gives none
  char szCodec[64];       // a readable codec name, e.g. "MPEG-1 Layer 3 (MP3)"
  int nChannels;          // 0 when unknown
  int nSampleRate;        // hertz; 0 when unknown
  LONGLONG llDurationMs;  // the file's duration; -1 when unknown
};

// Lists the sound tracks of pszFile (a UTF-8 path) into *pTracks. S_OK, with an empty list for a file
// without sound; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the file is not there,
// VFW_E_UNKNOWN_FILE_TYPE when it is no media file, VFW_E_INVALID_FILE_FORMAT when it cannot be read,
// VFW_E_TIMEOUT when reading it takes longer than 20 seconds.
HRESULT ListSoundTracks(LPCSTR pszFile, std::vector<SOUNDTRACKINFO>* pTracks);
