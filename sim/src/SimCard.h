// SimCard.h - the SIM card: its phonebook and its messages, the GSM commands that read them,
// and SMS sending.
//
// The card lives in two readable UTF-8 files in <root>/sim/ (re-read for every command, so a
// test may change them between commands):
//   phonebook.txt  "capacity <n>", then one entry a line: <index> TAB <number> TAB <name>
//   messages.txt   "capacity <n>", then one message a line:
//                  <index> TAB <status> TAB <number> TAB <yy/MM/dd,hh:mm:ss+zz> TAB <text>
//                  status is REC UNREAD, REC READ, STO UNSENT or STO SENT; stored (STO)
//                  messages leave the stamp empty; the text escapes CR, LF, TAB, "\" as \r \n \t \\.
// Lines starting with "#" are comments. Sent messages are appended to <root>/sent.log, one a
// line: <number> TAB <type> TAB <text, escaped as above>.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace handset {

struct SimPhonebookEntry {
    std::string number;
    std::string name;  // UTF-8
};

struct SimMessage {
    std::string status;  // "REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"
    std::string number;
    std::string stamp;   // empty for stored messages
    std::string text;    // UTF-8
};

struct SimPhonebook {
    int capacity = 250;
    std::map<int, SimPhonebookEntry> entries;
};

struct SimMessages {
    int capacity = 50;
    std::map<int, SimMessage> messages;
};

// Reading and writing the two card files.
SimPhonebook loadSimPhonebook(const std::filesystem::path& file);
bool saveSimPhonebook(const std::filesystem::path& file, const SimPhonebook& book);
SimMessages loadSimMessages(const std::filesystem::path& file);
bool saveSimMessages(const std::filesystem::path& file, const SimMessages& messages);

class SimCard {
public:
    // `folder` is <root>/sim; the sent log goes beside it.
    explicit SimCard(std::filesystem::path folder);

    // Runs a GSM phonebook / message / send command; known = false when it is none of them.
    std::string run(const std::string& upper, const std::string& line, bool& known);

    // After "AT+CMGS" the handset waits for the text; these end that wait.
    bool awaitingText() const { return m_pendingSend.has_value(); }
    std::string submitText(const std::string& hexText);
    void cancelText() { m_pendingSend.reset(); }

    void setSplitBodies(bool on) { m_splitBodies = on; }

    // Answer forms that real handsets give (TS 27.005/27.007 allow them all).
    struct AnswerVariants {
        bool unquotedEmpty = false;  // an empty name or stamp field as ",," rather than ",\"\","
        bool plainNumbers = false;   // message numbers in plain digits, not UCS-2 hex
        bool ucs2Numbers = false;    // phonebook numbers in UCS-2 hex, not plain digits
        bool noDetails = false;      // "+CMT:"/"+CMGL:" without the fields after the stamp
        bool udhParts = false;       // received messages as the first part of two, with header
        bool commaPauses = false;    // a dialling pause "p" of a phonebook number sent as ","
        bool cutListHeaders = false; // "+CMGL:" headers that end after their status word
        std::string interject;       // a line sent between the lines of every SIM answer
    };
    AnswerVariants& variants() { return m_variants; }
    std::string newSmsReport(const std::string& numberUtf8, const std::string& stamp, const std::string& textUtf8);

    // Phonebook and message changes made through the handset's own store commands.
    bool writeEntry(int index, const SimPhonebookEntry& entry);
    bool deleteEntry(int index);
    bool deleteMessage(int index);

    std::filesystem::path phonebookFile() const { return m_folder / "phonebook.txt"; }
    std::filesystem::path messagesFile() const { return m_folder / "messages.txt"; }

private:
    std::string phonebookStatus();
    std::string phonebookRead(const std::string& args);
    std::string messageStatus();
    std::string messageList(const std::string& status);
    std::string startSend(const std::string& args);
    std::string messageNumber(const std::string& number) const;
    std::string phonebookNumber(const std::string& number) const;
    std::string emptyField() const { return m_variants.unquotedEmpty ? "" : "\"\""; }
    std::string withInterjections(const std::string& reply) const;

    struct PendingSend {
        std::string number;
        int type = 129;
    };

    std::filesystem::path m_folder;
    std::optional<PendingSend> m_pendingSend;
    bool m_splitBodies = false;
    AnswerVariants m_variants;
    int m_messageReference = 0;
};

}  // namespace handset
