/*
 * Carries out the store commands: run() picks a handler by prefix, the handler checks the numeric
 * fields and then calls the phonebook, message, picture or SIM store. Record contents do not
 * travel in the command itself; a take-in reads them from a temporary file that must have been
 * written beforehand. Handlers return the finished answer text, and a malformed command is refused
 * before a store is changed.
 */
#include "StoreCommands.h"

#include "Answers.h"
#include "HandsetFileSystem.h"
#include "PhonebookRecord.h"
#include "SimCard.h"

#include <cstdlib>

namespace handset {

namespace {
const std::string kTakeInFile = "/app/dir/tmp.dat";

// rfind with position 0 tests the start of the text alone and does not search further.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Comma-separated decimal numbers; empty when any field is not one.
std::vector<long> numbers(const std::string& text) {
    std::vector<long> values;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        long value = std::strtol(field.c_str(), &end, 10);
        // One bad field discards the whole list, so callers see a wrong count and answer ERROR.
        // "1,,2" and "1,2," fail on their empty field.
        if (field.empty() || *end != 0) return {};
        values.push_back(value);
        if (comma == std::string::npos) return values;
        start = comma + 1;
    }
}
}  // namespace

// up is matched and line is cut, so that a picture name keeps its case; both must have the same
// character positions. known is false when no prefix fits, which tells the caller that the empty
// result is not an answer.
std::string StoreCommands::run(const std::string& up, const std::string& line, bool& known) {
    known = true;
    if (startsWith(up, "AT*SYPH=")) return takeInPhonebook(numbers(line.substr(8)));
    if (startsWith(up, "AT*SYSM=")) return deleteMessage(numbers(line.substr(8)));
    if (startsWith(up, "AT*SYFILE=")) return pictureSlot(line.substr(10));
    known = false;
    return {};
}

std::string StoreCommands::takeInPhonebook(const std::vector<long>& f) {
    // The optional fourth field is accepted but not used.
    if (f.size() < 3 || f.size() > 4 || f[0] < 0 || f[0] > 2 || f[1] < 0 || f[1] > 1) return answer::error();
    int mode = int(f[0]);
    if (f[1] == 1) return takeInHandsetRecord(mode, f[2]);
    return takeInSimEntry(mode, f[2]);
}

std::string StoreCommands::takeInHandsetRecord(int mode, long id) {
    if (id < 1 || id > kPbHighestId) return answer::cme(21);
    // Whether the ID is taken is settled before the file is read, so a new record with a taken ID
    // gets error 4 even when the file is missing too.
    bool listed = m_phonebook.contains(int(id));
    if (mode == 2) return m_phonebook.remove(int(id)) ? answer::ok() : answer::cme(2);
    if (mode == 0 && listed) return answer::cme(4);
    if (mode == 1 && !listed) return answer::cme(2);
    auto record = m_fs.readFile(kTakeInFile);
    if (!record || record->size() != kHandsetPbRecordBytes) return answer::cme(3);
    // A store that refuses the record also gives error 4.
    return m_phonebook.put(int(id), *record) ? answer::ok() : answer::cme(4);
}

std::string StoreCommands::takeInSimEntry(int mode, long field) {
    auto book = loadSimPhonebook(m_sim.phonebookFile());
    // A new entry sent with 6 goes to position 5, while a change sent with 5 goes to position 5. A
    // new entry sent with 1 gives 0 and is out of range.
    long position = mode == 0 ? field - 1 : field;
    if (position < 1 || position > book.capacity) return answer::cme(21);
    bool present = book.entries.count(int(position)) > 0;
    if (mode == 2) return m_sim.deleteEntry(int(position)) ? answer::ok() : answer::cme(2);
    if (mode == 0 && present) return answer::cme(4);
    if (mode == 1 && !present) return answer::cme(2);
    auto bytes = m_fs.readFile(kTakeInFile);
    // A missing file and one that does not parse both end as an empty record and share error 3.
    auto record = bytes ? parseSimPbRecord(*bytes) : std::nullopt;
    if (!record) return answer::cme(3);
    return m_sim.writeEntry(int(position), {record->number, record->name}) ? answer::ok() : answer::cme(4);
}

std::string StoreCommands::deleteMessage(const std::vector<long>& f) {
    if (f.size() != 3 || f[0] != 6 || f[1] < 0 || f[1] > 1) return answer::error();
    // The second field chooses the memory: 1 is the handset's own, 0 the SIM.
    bool removed = f[1] == 1 ? m_messages.remove(int(f[2])) : m_sim.deleteMessage(int(f[2]));
    return removed ? answer::ok() : answer::cme(2);
}

// "17,<s>,<name>,<size>" or "18,<s>"; the name may hold commas, the size follows the last.
std::string StoreCommands::pictureSlot(const std::string& args) {
    std::size_t first = args.find(',');
    if (first == std::string::npos) return answer::error();
    std::size_t second = args.find(',', first + 1);
    // Without a second comma this takes the whole text, which is the form "18,3" has.
    auto head = numbers(args.substr(0, second));
    if (head.size() != 2) return answer::error();
    int slot = int(head[1]);
    if (slot < 0 || slot >= int(kPictureSlots)) return answer::cme(21);
    if (head[0] == 18 && second == std::string::npos) {
        return m_pictures.set(slot, PictureSlot{}) ? answer::ok() : answer::cme(2);
    }
    std::size_t last = args.rfind(',');
    // When the last comma is also the second, there is no size after the name. An 18 with extra
    // fields ends here as well.
    if (head[0] != 17 || second == std::string::npos || last == second) return answer::error();
    auto size = numbers(args.substr(last + 1));
    if (size.size() != 1 || size[0] < 0) return answer::error();
    // For "17,3,a,b.jpg,1200" the second comma is at 4 and the last at 12, so the name is the 7
    // characters "a,b.jpg".
    PictureSlot value{true, args.substr(second + 1, last - second - 1), std::uint32_t(size[0])};
    return m_pictures.set(slot, value) ? answer::ok() : answer::cme(2);
}

}  // namespace handset
