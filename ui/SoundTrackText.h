// How a sound track is named to the user, in the track menu and the track dialog: its number, the
// language the file gives, the codec, the channels and the sample rate, leaving out what is unknown.
#pragma once

#include <string>

#include "platform/dshow/soundtracks.h"

// "Track 2 (de): AC-3 (ATSC A/52), stereo, 48 kHz".
std::string SoundTrackText(const SOUNDTRACKINFO& track);

// The same for a menu item: '&' doubled, and the number (1 to 9) is the item's key.
std::string SoundTrackMenuText(const SOUNDTRACKINFO& track);
