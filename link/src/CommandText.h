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

// The one rule for a file or folder name that goes into a handset command (put, get, remove,
// listing, file information), UTF-8 as it goes on the line. The handset reads a command line
// as it comes, with no quoting: a name may not be empty, "." or "..", hold "/" or "\" (either
// leaves its folder), ";" (the line's next command) or '"' (the start of a quoted text), "?"
// or "*" (wildcards; "?" is also what the ANSI code page makes of a character it cannot hold,
// so it is not the handset's real name), a control character (C0, DEL or C1), or bytes that
// are not UTF-8. A "," stays: the handset lists names with commas and takes a path up to the
// end of its line, or up to the last comma where a size follows.
bool isSendableName(std::string_view utf8);

// A text that stands as one argument of a command among others (a picture's name in its slot
// command): no control byte, no ";" (the line's next command) and no '"' (a quoted text).
bool isSafeCommandArgument(std::string_view text);

// A handset path for a command: "/" alone (the root), or "/" and sendable names joined by "/".
bool isSendablePath(std::string_view utf8);

// The same, for a path in the ANSI code page: it must also convert to UTF-8 and back unchanged.
bool isSendableAnsiPath(std::string_view gbk);

// Widths of the request fields the handset and the library agree on (bytes, without the 0).
constexpr size_t kMaxCommandText = 399;
constexpr size_t kMaxPutHandsetPath = 131;
constexpr size_t kMaxGetHandsetPath = 255;
constexpr size_t kMaxListFolder = 131;
constexpr size_t kMaxPcPath = 4095;
constexpr size_t kMaxAppFolder = 251;

}  // namespace ravhelm
