// PortTable.cpp - COM number to device path.
#include "PortTable.h"

#include <cstdlib>

namespace ravhelm {
namespace {

// Device paths become a table whose COM numbers follow from position alone, whether they come from
// the environment or the built-in families; both routes go through add, which holds the limit of
// 96 - 2 + 1 = 95 entries.
constexpr int kMaxEntries = kLastPortNumber - kFirstPortNumber + 1;

void add(std::vector<PortEntry>& table, std::string path) {
    if (static_cast<int>(table.size()) >= kMaxEntries) return;
    // The size before the push gives the number: the first entry gets 2 + 0, the 95th 2 + 94 = 96.
    table.push_back({kFirstPortNumber + static_cast<int>(table.size()), std::move(path)});
}

}  // namespace

std::vector<PortEntry> defaultPortTable() {
    struct Family {
        const char* stem;
        int count;
    };
    // 16 + 32 + 16 + 31 = 95 names: COM2 to COM96.
    const Family families[] = {{"/dev/ttyACM", 16}, {"/dev/ttyUSB", 32}, {"/dev/rfcomm", 16},
                               {"/dev/ttyS", 31}};
    std::vector<PortEntry> table;
    for (const Family& family : families)
        for (int i = 0; i < family.count; ++i) add(table, family.stem + std::to_string(i));
    return table;
}

std::vector<PortEntry> portTableFromList(const std::string& list) {
    std::vector<PortEntry> table;
    size_t start = 0;
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos) colon = list.size();
        // An empty part uses up no number: "/dev/a::/dev/b" gives COM2 and COM3.
        if (colon > start) add(table, list.substr(start, colon - start));
        start = colon + 1;
    }
    return table;
}

std::vector<PortEntry> portTable() {
    const char* list = std::getenv("RAVHELM_PORTS");
    // A variable that is set but empty gives an empty table, not the default one.
    if (list != nullptr) return portTableFromList(list);
    return defaultPortTable();
}

}  // namespace ravhelm
