// StdPictureQt.h - loading a picture file into a StdPicture, and showing a cImage, with Qt.
//
// The only place where the picture code touches the toolkit: QImage reads BMP, PNG, PPM,
// JPEG and GIF files. Colour pictures become 24-bit (a 32-bit display format is not a
// picture the image class refuses); one-bit pictures and pictures with a colour table keep it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

#include "picture/StdPicture.h"

class cImage;

StdPicture stdPictureFromQImage(const QImage& image);
// Largest picture file the loader reads (it holds the whole file in memory once).
inline constexpr uintmax_t kMaxPictureFileBytes = 256u * 1024 * 1024;

// Loads a picture file; false with the reason in *error when it cannot be read. A damaged or
// truncated file is refused, never shown in part: BMP and PNG files are checked for their
// whole data first (PictureFileCheck.h), the other formats by their readers.
bool loadStdPicture(const std::string& path, StdPicture& picture, std::string* error = nullptr);
// The same for a file already in memory; the format is told by the content.
bool decodeStdPicture(const QByteArray& bytes, StdPicture& picture, std::string* error = nullptr);
// A copy of an image for display (RGB888); a null image when it is empty.
QImage toQImage(const cImage& image);
