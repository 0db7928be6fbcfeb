/*
 * Holds the single phonebook state and the single hook table, each created on first use and handed
 * out by reference, so a change made through one caller is seen by all.
 */
#include "phonebook/PhonebookState.h"

#include "phonebook/PhonebookLookups.h"
#include "shell/AppState.h"

namespace corvane {

PhonebookState& phonebook() {
    static PhonebookState state;
    return state;
}

PhonebookHooks& phonebookHooks() {
    static PhonebookHooks hooks;
    return hooks;
}

// The file name is appended directly, so appFolder has to end with a separator.
QString simPbPath() { return appState().appFolder + QStringLiteral("pb.sim"); }
QString fpbTextPath() { return appState().appFolder + QStringLiteral("FPB.txt"); }

QString SeekName(const QString& number) { return SeekName(phonebook().list3, number); }
QString SeekPCode(const QString& name) { return SeekPCode(phonebook().list3, name); }

}  // namespace corvane
