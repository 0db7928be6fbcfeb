// PortRecord.h - the record of the last found port: a file at
// $XDG_CONFIG_HOME/R7310K/Kelmorbay/port (default ~/.config) holding a decimal number.
// Nothing reads it to choose a port; it is kept for the user and for other tools.
#pragma once

#include <optional>
#include <string>

namespace ravhelm {

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string portRecordPath();

// Creates the record with 1 when it is missing. Errors are ignored.
void ensurePortRecord();

// Writes the number (replacing the file whole). Errors are ignored.
void writePortRecord(int number);

// The recorded number, or none.
std::optional<int> readPortRecord();

}  // namespace ravhelm
