// The name of an extraction's output file: "<n>-<base>.mp3", kept within the 255 bytes Linux allows
// a file name by cutting the base name on a character boundary.
#pragma once

#include <cstddef>
#include <string>

// The longest file name (not path) Linux file systems take, in bytes.
constexpr size_t kLongestFileName = 255;

// "<n>-<base>.mp3"; a base name too long for it loses its last characters, never part of one.
std::string OutputFileName(int n, const std::string& strBase);

// The longest start of `strText` of at most `nMaxBytes` bytes that ends between two characters.
// Bytes that are not UTF-8 count as characters of their own, so such names keep their bytes.
std::string CutOnCharacterBoundary(const std::string& strText, size_t nMaxBytes);
