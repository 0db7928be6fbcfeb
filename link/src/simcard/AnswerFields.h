// AnswerFields.h - the fields of a GSM answer line, found by position.
//
// After the colon of "+XXXX:" an answer is a list of comma-separated fields. A field may be
// quoted ("..."), unquoted (129) or empty (,,); a comma inside quotes belongs to the field
// (the time stamp "yy/MM/dd,hh:mm:ss+zz" holds one). Handsets differ in which empty fields
// they quote, so every reader finds its fields by their place in the list, never by counting
// quote marks.
#pragma once

#include <string_view>
#include <vector>

namespace ravhelm::simcard {

struct AnswerField {
    std::string_view text;  // without its quotes and the blanks around them
    bool quoted = false;
    bool complete = true;   // false for a quoted field whose closing quote never came
};

// The fields after the first colon; empty when the line has no colon. A field whose closing
// quote is missing ends the list (it is the last field, marked incomplete).
std::vector<AnswerField> answerFields(std::string_view line);

}  // namespace ravhelm::simcard
