// Where the main window's remembered choices are kept (CWinApp's profile): one section, one entry
// per choice. Values are the texts the window shows, so a list that changes never maps a stored
// number onto another item.
#pragma once

namespace settings {

constexpr const char kSection[] = "Choices";
constexpr const char kSaveFolder[] = "SaveFolder";    // ends in '/'
constexpr const char kChannels[] = "Channels";        // 1 or 2
constexpr const char kBitRate[] = "BitRate";          // kbit/s as listed, e.g. "128"
constexpr const char kSampleRate[] = "SampleRate";    // kHz as listed, e.g. "44.1"
constexpr const char kOpenFolder[] = "OpenFolder";    // the open dialog's last folder

}  // namespace settings
