// The "Files of type" list as the desktop's chooser takes it: the same labels, every pattern made
// blind to letter case the way a glob can be ("*.avi" becomes "*.[aA][vV][iI]"), since the chooser
// matches globs case by case while this layer's list ignores case.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/PortalFileChooser.h"
#include "platform/win/filedlg/FileTypeList.h"

namespace win {

std::string CaseBlindGlob(const std::string& pattern);
std::vector<shell::FileChooserFilter> ChooserFilters(const FileTypeList& types);

}  // namespace win
