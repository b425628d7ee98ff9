// The program's dialog templates: the About box, the main window, the extraction window and the
// question which sound track to extract.
#pragma once

#include "platform/win/Resources.h"

const win::DialogTemplate& AboutBoxTemplate();
const win::DialogTemplate& MainDialogTemplate();
const win::DialogTemplate& ProgressDialogTemplate();
const win::DialogTemplate& SoundTrackDialogTemplate();
