// BatchWrite.h - the save-to-handset command on the phonebook page: the imported list is
// written into the handset one row at a time, each row through the record editors without
// their windows, each next row started by the dispatcher when the previous put has ended.
//
// A row that cannot be written (no storage word, refused by the editor, a put that failed) is
// counted and skipped; the write goes on with the next row and the end message says how many
// were skipped. Nothing waits for the watchdog.
#pragma once

#include "phonebook/PbListRow.h"

#include <QString>
#include <functional>
#include <vector>

namespace corvane {

class StepRegistry;

// Writes one imported row (1-based row SelectedRow of ListView1) through the record editors
// without showing them; answers whether a request went out to the handset. Tests and the
// editor put theirs here; the default is the program's record editor.
using BatchRowWriter = std::function<bool(const PbListRow& row)>;
void setBatchRowWriter(BatchRowWriter writer);  // empty: the default again

// The phonebook branch of procDownPic: checks the imported list against the room measured at
// the last read and starts the write by fetching the handset's phonebook index.
void startBatchWrite();

// Writes row SelectedRow, or the first writable row after it; ends the write after the last.
void procDownPC();

// Rows the write in progress (or the last one) could not write, and rows it passed over because
// the handset already held them.
int batchSkippedRows();
int batchRowsAlreadyHeld();

// For each imported row, whether the handset already holds the same entry: same storage, name
// and items (numbers, e-mail, notes, address, postal code) and, for a handset record, the same
// group. held are the rows of the last read as the library wrote them (ListView3). Labels and
// group words count in either language.
std::vector<bool> rowsAlreadyHeld(const std::vector<PbListRow>& imported, const std::vector<PbListRow>& held);

// For each imported row, whether the handset holds an entry of the same name that is not the
// same entry: written, the row becomes a second contact of that name.
std::vector<bool> rowsBesideSameName(const std::vector<PbListRow>& imported, const std::vector<PbListRow>& held);

// The record-write step of an import write ("W_CMD_DWLOAD_FILE" on the phonebook page).
void registerBatchWriteSteps(StepRegistry& steps);

}  // namespace corvane
