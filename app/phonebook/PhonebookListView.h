// PhonebookListView.h - shows the phonebook rows in the main window's list ListView1.
// Without a main window (tests) every call does nothing; the rows live in PhonebookState.
#pragma once

#include "phonebook/PbListRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvane {

// Removes every column and row of the named list ("ListView1", "ListView2").
void clearListColumnsAndRows(const QString& list);
// Removes every row of the named list; the columns stay.
void clearListRows(const QString& list);
// The six phonebook columns on ListView1; Index and Default at width 0.
void buildPhonebookColumns();
// Replaces the rows of the named list with these texts in one pass (no relayout per row).
void showListRows(const QString& list, const QList<QStringList>& rows);
// Shows rows in ListView1 in one pass (no relayout per row).
void showPhonebookRows(const std::vector<PbListRow>& rows);
// Shows or hides the named control.
void setControlVisible(const QString& name, bool visible);
// The 0-based selected row of the named list, -1 when none.
int selectedListRow(const QString& list);
// Selects row (0-based) of the named list; -1 clears the selection.
void selectListRow(const QString& list, int row);
// Rows of the named list widget; -1 without a main window.
int listRowCount(const QString& list);
// True when row (0-based) of the named list shows these texts in its first columns, or when
// there is no main window (the rows then live only in the page's state).
bool listRowShows(const QString& list, int row, const QStringList& texts);
// Sets the hidden Index and Default columns of ListView1 back to width 0.
void closeHiddenColumns();

}  // namespace corvane
