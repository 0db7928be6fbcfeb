// Reading and writing the SIM card's two readable files.
#include "SimCard.h"
#include "TextCodec.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace handset {

namespace {
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab. Adding it lets "5<TAB>123<TAB>", an entry without
    // a name, reach the three fields loadSimPhonebook() asks for.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Calls take(fields) for each data line; reads the capacity line itself.
template <typename Take>
void readCardFile(const fs::path& file, int& capacity, Take take) {
    // A file that cannot be opened yields no lines, so the caller keeps its default capacity and
    // an empty map.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("capacity ", 0) == 0) {
            capacity = std::atoi(line.c_str() + 9);
            continue;
        }
        auto fields = splitTabs(line);
        // The line is not empty, so there is at least one field. Text that is not a number becomes
        // 0 and the line is skipped.
        int index = std::atoi(fields[0].c_str());
        if (index > 0) take(index, fields);
    }
}

// Writes a temporary file and renames it over the old one, so a failure before the rename leaves
// the old contents in place.
bool writeWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    // Appended to the file name, giving "phonebook.txt.new" in the same folder; a rename cannot
    // cross file systems.
    temp += ".new";
    {
        // The inner block closes the stream, which flushes it, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), std::streamsize(text.size()))) return false;
    }
    fs::rename(temp, file, ec);
    return !ec;
}
}  // namespace

SimPhonebook loadSimPhonebook(const fs::path& file) {
    SimPhonebook book;
    readCardFile(file, book.capacity, [&](int index, const std::vector<std::string>& f) {
        // Shorter lines are skipped, and a repeated index takes the last line.
        if (f.size() >= 3) book.entries[index] = {f[1], f[2]};
    });
    return book;
}

bool saveSimPhonebook(const fs::path& file, const SimPhonebook& book) {
    std::string text = "# SIM phonebook: index<TAB>number<TAB>name\ncapacity " + std::to_string(book.capacity) + "\n";
    // The file is rebuilt from the map in index order, so comments added by hand are not carried
    // over.
    for (const auto& [index, entry] : book.entries) {
        text += std::to_string(index) + "\t" + entry.number + "\t" + entry.name + "\n";
    }
    return writeWhole(file, text);
}

SimMessages loadSimMessages(const fs::path& file) {
    SimMessages box;
    readCardFile(file, box.capacity, [&](int index, const std::vector<std::string>& f) {
        // A stored message still has five fields, since its empty stamp keeps its tabs.
        if (f.size() >= 5) box.messages[index] = {f[1], f[2], f[3], unescapeLine(f[4])};
    });
    return box;
}

bool saveSimMessages(const fs::path& file, const SimMessages& box) {
    std::string text = "# SIM messages: index<TAB>status<TAB>number<TAB>stamp<TAB>text\ncapacity " +
                       std::to_string(box.capacity) + "\n";
    for (const auto& [index, m] : box.messages) {
        // Escaping keeps a tab or line break in the text from splitting the record;
        // loadSimMessages() reverses it.
        text += std::to_string(index) + "\t" + m.status + "\t" + m.number + "\t" + m.stamp + "\t" +
                escapeLine(m.text) + "\n";
    }
    return writeWhole(file, text);
}

}  // namespace handset
