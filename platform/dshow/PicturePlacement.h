// Where a video frame goes in the renderer's window: as large as fits at the picture's display
// aspect ratio (its pixel aspect ratio included, as on a 720x576 DVD picture shown at 16:9), centred,
// so the rest of the window shows black bars instead of a stretched picture.
#pragma once

#include "platform/win/windef.h"

namespace dshow {

// `parN`/`parD`: the frame's pixel aspect ratio; 0 in either counts as square pixels.
RECT PlacePicture(int frameWidth, int frameHeight, int parN, int parD, const RECT& client);

}  // namespace dshow
