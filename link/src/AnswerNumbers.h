// AnswerNumbers.h - numbers read out of handset answer lines. Pure functions.
#pragma once

#include <string_view>

namespace ravhelm {

// The number after the first ':' ("+CME ERROR: 4,17" -> 4); -1 when that text holds no digit.
int AnswerNumber(std::string_view line);

// The number after the first ',' that follows the first ':' ("+CME ERROR: 4,17" -> 17);
// -1 when there is no such part or it holds no digit.
int AnswerNumberAfterComma(std::string_view line);

// The number after the first ':' ("*STARTUL: 1200" -> 1200); 0 when there is none.
long long SizeAfterColon(std::string_view line);

}  // namespace ravhelm
