// AnswerFields.cpp - see AnswerFields.h.
#include "simcard/AnswerFields.h"

namespace ravhelm::simcard {
namespace {

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

// The fields are views into line and hold no copy, so the text behind line must outlive them.
std::vector<AnswerField> answerFields(std::string_view line) {
    std::vector<AnswerField> fields;
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return fields;
    std::size_t at = colon + 1;
    for (;;) {
        while (at < line.size() && line[at] == ' ') ++at;
        AnswerField field;
        std::size_t next = std::string_view::npos;  // position of the comma after the field
        if (at < line.size() && line[at] == '"') {
            // The closing quote is looked for before any comma, so "24/01/02,10:00:00+32" stays
            // one field.
            auto close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                field.text = line.substr(at + 1);
                field.quoted = true;
                field.complete = false;
                fields.push_back(field);
                return fields;
            }
            field.text = line.substr(at + 1, close - at - 1);
            field.quoted = true;
            // Whatever stands between the closing quote and the next comma is skipped.
            next = line.find(',', close + 1);
        } else {
            next = line.find(',', at);
            field.text = trimmedBlanks(line.substr(at, next == std::string_view::npos ? next : next - at));
        }
        fields.push_back(field);
        // A comma at the very end leads to one more round with at equal to line.size(), which adds
        // an empty field: "+X: 1," gives "1" and "", and "+X:" alone gives one empty field.
        if (next == std::string_view::npos) return fields;
        at = next + 1;
    }
}

}  // namespace ravhelm::simcard
