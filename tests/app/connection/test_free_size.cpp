// The free-space answer as the library hands it over: "WT_FREE_SIZE" and the raw answer.
#include "connection/FreeSizeParser.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct Row {
    const char* name;
    const char* text;
    // Empty when the answer must be refused. This is distinct from 0 and -5, which are sizes the
    // parser has to return as they are.
    std::optional<qint32> size;
};

TEST(FreeSize, AnswersAsTheHandsetGivesThem) {
    // The number has to stand alone between the colon and a later OK, so "1 2" is refused rather
    // than read as 1, and an OK ahead of the colon does not count. 2147483647 still fits qint32;
    // one more gives no value.
    const Row rows[] = {
        {"usual answer", "WT_FREE_SIZE*FREESIZE: 6000000\r\nOK\r\n", 6000000},
        {"blank line before OK", "WT_FREE_SIZE*FREESIZE: 123456\r\n\r\nOK\r\n", 123456},
        {"no blank after the colon", "WT_FREE_SIZE*FREESIZE:42\r\nOK\r\n", 42},
        {"zero", "WT_FREE_SIZE*FREESIZE: 0\r\nOK\r\n", 0},
        {"largest 32-bit", "WT_FREE_SIZE*FREESIZE: 2147483647\r\nOK\r\n", 2147483647},
        {"negative", "WT_FREE_SIZE*FREESIZE: -5\r\nOK\r\n", -5},
        {"too large", "WT_FREE_SIZE*FREESIZE: 2147483648\r\nOK\r\n", std::nullopt},
        {"no OK", "WT_FREE_SIZE*FREESIZE: 77\r\n", std::nullopt},
        {"OK only before the colon", "WT_FREE_SIZEOK*FREESIZE: 77\r\n", std::nullopt},
        {"no colon", "WT_FREE_SIZE 77 OK", std::nullopt},
        {"not a number", "WT_FREE_SIZE*FREESIZE: lots\r\nOK\r\n", std::nullopt},
        {"two numbers", "WT_FREE_SIZE*FREESIZE: 1 2\r\nOK\r\n", std::nullopt},
        {"empty", "WT_FREE_SIZE*FREESIZE: \r\nOK\r\n", std::nullopt},
        {"error answer", "WT_FREE_SIZEERROR\r\n", std::nullopt},
    };
    for (const Row& row : rows) {
        // An empty optional equals only another empty one, so a parser returning 0 for a refused
        // answer fails here. EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(corvane::parseFreeSize(QString::fromLatin1(row.text)), row.size) << row.name;
    }
}

}  // namespace
