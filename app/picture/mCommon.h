// mCommon.h - small file routines of the picture code.
//
// Paths are used exactly as given: on a case-sensitive file system the case of a name is
// part of it, so nothing here changes it.
#pragma once

#include <string>

// True when `path` names an existing file (also one without read or write permission, or a
// link to a file); false for an empty path, a missing name and a directory.
bool FileExists(const std::string& path);

// Deletes the file `path` names (a link itself, not its target) when FileExists(path).
// True when no such file remains; false, with the reason in *error when given, when it could
// not be deleted.
bool KillFile(const std::string& path, std::string* error = nullptr);

// The extension of the last component of `path`: the text after its last ".", case kept;
// empty when that component has no "." or ends with one. "photo.jpeg" gives "jpeg",
// "archive.tar.gz" gives "gz", "dir.d/name" gives "".
std::string FileExtension(const std::string& path);

// ASCII lower case, for comparing extensions.
std::string LowerAscii(std::string text);
