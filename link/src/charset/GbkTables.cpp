// GbkTables.cpp - GBK <-> Unicode tables and the four-byte runs, from the generated GbkTables.inc.
// Regenerate with tools/gen_gbk_tables.cpp (see its header comment).
#include "charset/CharsetTables.h"

// The generated tables are flat runs of values filling the two-dimensional array row by row.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wmissing-braces"
#endif

namespace ravhelm::charset {

const uint16_t GbkToUnicodeTable[kGbkLeadCount][kGbkTrailCount] = {
#define GBK_TABLE_FORWARD
#include "charset/GbkTables.inc"
#undef GBK_TABLE_FORWARD
};

const UnicodeToGbkArrays UnicodeToGbkTable = {
    {
#define GBK_TABLE_INVERSE_UNICODE
#include "charset/GbkTables.inc"
#undef GBK_TABLE_INVERSE_UNICODE
    },
    {
#define GBK_TABLE_INVERSE_GBK
#include "charset/GbkTables.inc"
#undef GBK_TABLE_INVERSE_GBK
    },
};

const FourByteRun FourByteRunsByUnit[kFourByteRunCount] = {
#define GBK_FOUR_BYTE_RUNS_BY_UNIT
#include "charset/GbkTables.inc"
#undef GBK_FOUR_BYTE_RUNS_BY_UNIT
};

const FourByteRun FourByteRunsByIndex[kFourByteRunCount] = {
#define GBK_FOUR_BYTE_RUNS_BY_INDEX
#include "charset/GbkTables.inc"
#undef GBK_FOUR_BYTE_RUNS_BY_INDEX
};

}  // namespace ravhelm::charset
