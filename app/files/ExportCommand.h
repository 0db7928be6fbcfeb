// ExportCommand.h - toolbar button 7 on the phonebook and SMS pages: the list written to a file
// of the PC (the writers belong to the import/export code, see PageSeams.h).
#pragma once

#include <QString>

namespace corvane {

// The phonebook export's file: the chosen name when it contains ".csv" (exact case), else the
// name with ".csv" added.
QString phonebookExportPath(const QString& chosen);

struct MessageExportPaths {
    QString inbox;  // the name, ".in" added unless it ends in ".in"
    QString outbox; // base & ".out", or base when the name ends in ".out"
    QString base;   // the name without a final ".in"
};
MessageExportPaths messageExportPaths(const QString& chosen);

void exportPhonebook(); // CurPage 1
void exportMessages();  // CurPage 3

}  // namespace corvane
