// SimSteps.h - small steps shared by the SIM and SMS handlers.
#pragma once

#include "simcard/SimLink.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// Writes a command (with its CR) within the write deadline.
bool sendCommand(SimLink& link, std::string_view command);

// Reads answer lines until "OK" (true), an error line or silence (false); other lines are
// skipped.
bool waitOk(SimLink& link);

// sendCommand, then waitOk.
bool commandAnsweredOk(SimLink& link, std::string_view command);

// A hand-off file written from the start (created, or emptied), closed by its destructor.
// Created without following a symbolic link, readable by the user only.
class HandoffFile {
public:
    explicit HandoffFile(const std::string& path);
    ~HandoffFile();
    HandoffFile(const HandoffFile&) = delete;
    HandoffFile& operator=(const HandoffFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    void write(std::string_view text);
    // False when anything could not be written.
    bool close();

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

}  // namespace ravhelm::simcard
