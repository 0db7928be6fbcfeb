// PictureFileCheck.h - does a picture file hold all the data its own structure announces?
//
// The toolkit's readers are lenient where the program must not be: its BMP reader fills a
// picture from a file cut short with rows it never read, reads a pixel offset past the end as
// a blank picture, and its PNG reader accepts a file whose end was lost. The loader asks these
// checks first, so that a truncated or damaged file is refused with a reason instead of being
// encoded as a partly blank picture.
//
// Only what the file's own numbers tell is checked:
//   BMP  the pixel offset lies inside the file; uncompressed rows (BI_RGB, BI_BITFIELDS) fit
//        in it; run-length data (RLE8, RLE4) reaches its end-of-picture mark or its last row
//   PNG  the chunks follow each other up to a whole IEND chunk
//   JPEG the marker segments and the scans' data run up to an end-of-picture mark
//   GIF  the blocks and their sub-blocks run up to the trailer byte
// Anything else (other formats, header kinds the readers refuse anyway) passes and is left to
// the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when `data` is not a BMP or is a complete one; false with the reason otherwise.
bool bmpDataComplete(const uint8_t* data, size_t size, std::string& reason);
// True when `data` is not a PNG or is a complete one; false with the reason otherwise.
bool pngDataComplete(const uint8_t* data, size_t size, std::string& reason);
// True when `data` is not a JPEG or is a complete one; false with the reason otherwise.
bool jpegDataComplete(const uint8_t* data, size_t size, std::string& reason);
// True when `data` is not a GIF or is a complete one; false with the reason otherwise.
bool gifDataComplete(const uint8_t* data, size_t size, std::string& reason);
// All four checks.
bool pictureDataComplete(const uint8_t* data, size_t size, std::string& reason);
