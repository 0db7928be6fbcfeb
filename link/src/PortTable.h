// PortTable.h - the serial devices the scan tries, numbered like COM ports.
#pragma once

#include <string>
#include <vector>

namespace ravhelm {

struct PortEntry {
    int number;        // COM number: 2, 3, ... (COM1 is never tried)
    std::string path;  // device path
};

constexpr int kFirstPortNumber = 2;
constexpr int kLastPortNumber = 96;

// RAVHELM_PORTS (colon-separated device paths) when set, else /dev/ttyACM*, /dev/ttyUSB*,
// /dev/rfcomm*, /dev/ttyS* in that order. Numbered from 2; at most 95 entries (COM2-COM96).
std::vector<PortEntry> portTable();

// The default list, without looking at the environment (tests).
std::vector<PortEntry> defaultPortTable();

// Splits a RAVHELM_PORTS value; empty parts are skipped.
std::vector<PortEntry> portTableFromList(const std::string& list);

}  // namespace ravhelm
