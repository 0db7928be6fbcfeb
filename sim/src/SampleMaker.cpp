// Builds a sample handset folder from its description: the phonebook, message and picture
// stores, the SIM card files and the games index. Pictures, ringtones and games themselves
// are plain files already in the folder (see sim/tools/make-sample-media.sh).
#include "SampleMaker.h"

#include "HandsetFileSystem.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "PictureIndex.h"
#include "SampleDescription.h"
#include "SimCard.h"
#include "SmsStore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace handset {

namespace {
// State carried from one section to the next. Contacts, messages and pictures go to their stores
// as their sections are met; the SIM card and the games index gather here and makeSample() writes
// them after the last section. Each handler returns an empty string on success, else the reason.
struct Maker {
    HandsetFileSystem& files;
    SimPhonebook simBook;
    SimMessages simMessages;
    std::string gameIndex;
    int nextContactId = 1;

    std::string fail(const SampleSection& s, const std::string& what) {
        return "[" + s.kind + "] at line " + std::to_string(s.line) + ": " + what;
    }

    std::string contact(const SampleSection& s) {
        static const char* const slots[] = {"mobile", "office", "home", "fax", "pager"};
        HandsetPbRecord r;
        r.name = s.get("name");
        for (int k = 0; k < 5; ++k) {
            // A named number goes to its own slot, with the slot's position plus one as its type:
            // "office" fills the second slot with type 2.
            if (!s.get(slots[k]).empty()) r.numbers[std::size_t(k)] = {s.get(slots[k]), std::uint8_t(k + 1)};
            // "slotN = TYPE:NUMBER" fills number slot N (1-5) with any type: a handset's own
            // entry may hold two numbers of one kind.
            const std::string own = s.get("slot" + std::to_string(k + 1));
            // Read after the named number, so it wins over it: "slot2 = 1:555" puts 555 with type
            // 1 where "office" would have gone. A value without a colon is ignored.
            const std::size_t colon = own.find(':');
            if (colon != std::string::npos)
                r.numbers[std::size_t(k)] = {own.substr(colon + 1), std::uint8_t(std::atoi(own.substr(0, colon).c_str()))};
        }
        r.email = s.get("email");
        r.notes = s.get("notes");
        r.address = s.get("address");
        r.postalCode = s.get("postal");
        r.group = std::uint8_t(s.number("group").value_or(0));
        int item = s.number("default").value_or(0);
        r.defaultItem = std::uint8_t(item);
        // Items 1-5 double as the type, so item 3 gives type 3; item 7, or no default at all,
        // gives 13.
        r.defaultType = std::uint8_t(item >= 1 && item <= 5 ? item : 13);
        // An explicit id also moves the counter: after id 10, a contact without one gets 11.
        int id = s.number("id").value_or(nextContactId);
        nextContactId = id + 1;
        if (r.name.empty()) return fail(s, "a contact needs a name");
        if (!PhonebookStore(files).put(id, buildHandsetPbRecord(r))) return fail(s, "cannot store record");
        return {};
    }

    std::string message(const SampleSection& s) {
        SmsRecord r;
        r.status = smsStatusCode(s.get("status"));
        r.number = s.get("number");
        r.body = s.get("text");
        std::string time = s.get("time");
        // sscanf returns how many fields it filled, so a date without a clock time gives 3 and is
        // refused. An absent time is accepted and leaves the record's default.
        if (!time.empty() && std::sscanf(time.c_str(), "%d-%d-%d %d:%d", &r.time.year, &r.time.month, &r.time.day,
                                         &r.time.hour, &r.time.minute) != 5) {
            return fail(s, "time must be yyyy-MM-dd hh:mm");
        }
        auto slot = s.number("slot");
        // A status code of 0 is taken as an unknown or absent status.
        if (!slot || r.status == 0) return fail(s, "a message needs a slot and a status");
        if (!SmsStore(files).put(*slot, r)) return fail(s, "cannot store message");
        return {};
    }

    std::string pictureSlot(const SampleSection& s) {
        auto slot = s.number("slot");
        auto picture = files.readFile(s.get("source"));
        // Slots are 1-40 in the description but 0-39 in the index and file names, so slot 1 is
        // stored as User000.jpg. The recorded size is that of the bytes just read from the source.
        if (!slot || *slot < 1 || *slot > 40 || !picture) return fail(s, "needs a slot 1-40 and an existing source");
        files.writeFile(pictureFilePath(*slot - 1), *picture);
        PictureIndex(files).set(*slot - 1, {true, s.get("name"), std::uint32_t(picture->size())});
        return {};
    }

    std::string section(const SampleSection& s) {
        if (s.kind == "contact") return contact(s);
        if (s.kind == "message") return message(s);
        if (s.kind == "picture-slot") return pictureSlot(s);
        if (s.kind == "card") {
            // An absent or non-numeric value keeps the capacity already set.
            simBook.capacity = s.number("phonebook-capacity").value_or(simBook.capacity);
            simMessages.capacity = s.number("message-capacity").value_or(simMessages.capacity);
            return {};
        }
        if (s.kind == "sim-contact") {
            auto index = s.number("index");
            if (!index) return fail(s, "needs an index");
            // A later section with the same index replaces the earlier one.
            simBook.entries[*index] = {s.get("number"), s.get("name")};
            return {};
        }
        if (s.kind == "sim-message") {
            auto index = s.number("index");
            if (!index || smsStatusCode(s.get("status")) == 0) return fail(s, "needs an index and a status");
            simMessages.messages[*index] = {s.get("status"), s.get("number"), s.get("stamp"), s.get("text")};
            return {};
        }
        if (s.kind == "game") {
            gameIndex += s.get("name") + "," + s.get("name") + "," + s.get("jar") + "," + s.get("class") + "\r\n";
            return {};
        }
        // A misspelt heading stops the build rather than being skipped.
        return fail(s, "unknown kind");
    }
};

// Empty stores, so that a sample without contacts or messages still has its store files.
void writeEmptyStores(HandsetFileSystem& files) {
    files.writeFile("/app/dir/smpbtab", buildPbIndex({}));
    files.writeFile("/app/dir/smpbchartab", std::string(kPbCharTableBytes, char(0xFF)));
    files.writeFile("/app/sms/smstab", std::string(kSmsSlotFileBytes, '\0'));
    files.writeFile("/app/jpeg/Index", std::string(kPictureIndexBytes, '\0'));
}
}  // namespace

// The description is read and parsed before anything is deleted, so a malformed one leaves the
// existing folder as it was. A section refused later ends the build with the folder partly filled.
std::string makeSample(const std::string& descriptionFile, const std::string& outputFolder) {
    std::ifstream in(descriptionFile, std::ios::binary);
    if (!in) return "cannot read " + descriptionFile;
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto sections = parseSampleDescription(text.str(), why);
    if (!sections) return why;

    // The stores and the card are made afresh; the media files stay.
    std::error_code ec;
    // These overloads report through ec instead of throwing, and a folder that does not exist is
    // no error, so a first build and a rebuild take the same path.
    fs::remove_all(fs::path(outputFolder) / "app", ec);
    fs::remove_all(fs::path(outputFolder) / "sim", ec);
    HandsetFileSystem files(outputFolder);
    files.createStandardFolders();
    // Must come before the sections are applied, because it would overwrite the records they
    // store.
    writeEmptyStores(files);
    // The empty braces keep the default capacities of 250 and 50, and the contact counter, left
    // out here, starts at 1.
    Maker maker{files, {}, {}, {}};
    for (const auto& section : *sections) {
        why = maker.section(section);
        if (!why.empty()) return why;
    }
    // Written even without any SIM section, so the card files exist with their capacity lines.
    if (!saveSimPhonebook(fs::path(outputFolder) / "sim/phonebook.txt", maker.simBook) ||
        !saveSimMessages(fs::path(outputFolder) / "sim/messages.txt", maker.simMessages)) {
        return "cannot write the SIM card files";
    }
    // Without a [game] section no index is written.
    if (!maker.gameIndex.empty() && !files.writeFile("/app3/java_dl/jaridx.txt", maker.gameIndex)) {
        return "cannot write the games index";
    }
    return {};
}

}  // namespace handset
