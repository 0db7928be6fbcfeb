// ConvertedCopy.h - the converted twin "0"+name of a text file in a folder.
#pragma once

#include <string>

namespace ravhelm {

enum class CopyDirection { Utf8ToGbk, GbkToUtf8 };

// How long the converters wait for their source file to appear.
constexpr int kSourceWaitMs = 3000;

// Waits (up to waitMs, trying every 10 ms) for folder/name, takes its text up to the first 0
// byte, converts it and writes folder/"0"+name. False when name is not one path component,
// the source never appeared, or the copy could not be written.
bool writeConvertedCopy(const std::string& folder, const std::string& name,
                        CopyDirection direction, int waitMs = kSourceWaitMs);

}  // namespace ravhelm
