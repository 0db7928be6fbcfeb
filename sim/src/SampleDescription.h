// SampleDescription.h - the readable description a sample handset is made from.
//
// UTF-8 text in sections. A line "[kind]" starts a section; "key = value" lines fill it;
// "#" starts a comment line. Values may use \n, \r, \t and \\ escapes. Kinds:
//   [card]          phonebook-capacity, message-capacity (the SIM card's sizes)
//   [contact]       a handset phonebook record: id (default: the next), name, mobile,
//                   office, home, fax, pager, email, notes, address, postal, group (0-5),
//                   default (the default item code: 1-5 a number slot, 6-9 the other items),
//                   slot1..slot5 = TYPE:NUMBER (a number slot of any type, e.g. a second mobile)
//   [message]       a message of the handset's memory: slot (0-999), status (REC READ,
//                   REC UNREAD, STO SENT, STO UNSENT), time (yyyy-MM-dd hh:mm), number, text
//   [sim-contact]   index, number, name
//   [sim-message]   index, status, number, stamp (yy/MM/dd,hh:mm:ss+zz; none for STO), text
//   [picture-slot]  slot (1-40), name, source (a handset path of a picture in the sample)
//   [game]          name, jar, class: one line of /app3/java_dl/jaridx.txt
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace handset {

struct SampleSection {
    std::string kind;
    int line = 0;  // where it starts, for messages
    std::map<std::string, std::string> values;

    std::string get(const std::string& key, const std::string& fallback = "") const;
    std::optional<int> number(const std::string& key) const;
};

// The sections in order; on a malformed line, nullopt and the reason in `why`.
std::optional<std::vector<SampleSection>> parseSampleDescription(const std::string& text, std::string& why);

}  // namespace handset
