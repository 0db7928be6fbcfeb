// CommandText.h - checks on texts that go into AT command lines and PC paths.
#pragma once

#include <string>
#include <string_view>

namespace ravhelm {

// A field pasted into a command line (a path, a folder, a name) must not hold a control
// byte (below 0x20, or 0x7F): a CR inside would end the command and start another.
bool isSafeCommandField(std::string_view field);

// A plain command line: at least one byte before its single final CR, no other control byte.
bool isSafeCommandLine(std::string_view line);

// A file name that names one thing inside a folder: not empty, no "/" or "\", not "." or "..".
bool isOnePathComponent(std::string_view name);

// Widths of the request fields the handset and the library agree on (bytes, without the 0).
constexpr size_t kMaxCommandText = 399;
constexpr size_t kMaxPutHandsetPath = 131;
constexpr size_t kMaxGetHandsetPath = 255;
constexpr size_t kMaxListFolder = 131;
constexpr size_t kMaxPcPath = 4095;
constexpr size_t kMaxAppFolder = 251;

}  // namespace ravhelm
