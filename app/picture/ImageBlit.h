// ImageBlit.h - copies, stretches and parallelogram maps between cImage pixel buffers.
//
// These stand in for the GDI blits the image class and the encoder are built on:
//   bitBlt      BitBlt: a w x h rectangle, combined with the destination by a raster operation
//   stretchBlt  StretchBlt: HALFTONE averages the source area under each destination pixel
//               (a box filter, good for shrinking a picture for chroma or a wallpaper),
//               COLORONCOLOR takes the nearest source pixel
//   plgBlt      PlgBlt: the source rectangle mapped onto the parallelogram whose upper-left,
//               upper-right and lower-left corners are given (mirrors and quarter turns)
// Everything is clipped to both images; pixels outside either are left alone. Where the
// destination holds colour-table indices, a colour is stored as the nearest table entry, and
// an index is copied unchanged when both images have the same depth and the same table.
// Each returns false when an image is empty or a size is not positive.
#pragma once

#include <cstdint>

#include "picture/DibTypes.h"

class cImage;

bool bitBlt(cImage& dst, int32_t dx, int32_t dy, int32_t w, int32_t h, const cImage& src,
            int32_t sx, int32_t sy, RasterOp rop = RasterOp::SrcCopy);

bool stretchBlt(cImage& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const cImage& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, StretchMode mode);

bool plgBlt(cImage& dst, const PlgPoint corners[3], const cImage& src, int32_t sx, int32_t sy,
            int32_t w, int32_t h);
