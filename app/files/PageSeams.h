// PageSeams.h - what the file commands ask of the pages that other parts of the program own.
//
// procDelItem, procUpPic and procDownPic serve every page: on the phonebook, SMS, pictures and
// Java pages they hand over to those pages' own routines. Every entry starts as the program's
// own routine; tests put stand-ins in their place and PageSeams{} puts the program's back.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// The pages' own routines behind the entries.
void deletePhonebookEntry();         // app/phonebook/PhonebookDelete.cpp
void deleteSmsEntry();               // app/sms/SmsDelete.cpp
void deleteJavaGame();               // app/files/JavaPage.cpp
void sendPictureFromPicturesPage();  // the picture editor's Send entry (app/picture/editor/frmZoom.cpp)
void startBatchWrite();              // the batch write of an imported list (app/phonebook/BatchWrite.cpp)
bool writePhonebookExport(const QString& path);  // PbCsvFile of the phonebook list
bool writeInboxExport(const QString& path);      // SmsInFile of the SMS inbox
bool writeOutboxExport(const QString& path);     // SmsOutFile of the SMS outbox
int inboxRowTotal();                             // rows of the SMS inbox, fillers included
int outboxRowTotal();                            // rows of the SMS outbox, fillers included

struct PageSeams {
    // procDelItem on the phonebook page (CurPage 1), the SMS page (3) and the Java page (7).
    std::function<void()> deletePhonebookEntry = corvane::deletePhonebookEntry;
    std::function<void()> deleteSmsEntry = corvane::deleteSmsEntry;
    std::function<void()> deleteJavaGame = corvane::deleteJavaGame;

    // The export writers: each writes its list to path (created or overwritten) and answers
    // false when the file could not be written completely (and then leaves no partial file).
    std::function<bool(const QString& path)> writePhonebookCsv = writePhonebookExport;  // ListView1
    std::function<bool(const QString& path)> writeInboxFile = writeInboxExport;         // ListView1
    std::function<bool(const QString& path)> writeOutboxFile = writeOutboxExport;       // ListView2
    // Rows of the SMS page's inbox (ListView1) and outbox (ListView2) lists, fillers included.
    std::function<int()> inboxRowCount = inboxRowTotal;
    std::function<int()> outboxRowCount = outboxRowTotal;

    // procDownPic on the pictures page once its list has been read: the picture editor asks
    // for a picture and sends it (SelectImage_Click, then frmZoom unless SkipEditor is 1).
    std::function<void()> sendPicture = sendPictureFromPicturesPage;
    // procDownPic on the phonebook page: the batch write of an imported list.
    std::function<void()> writeImportedPhonebook = startBatchWrite;
};

PageSeams& pageSeams();

// Runs a page's entry. An empty entry is a defect of the program's wiring, never "nothing to
// do": it stops debug builds and is logged otherwise.
void runPageSeam(const std::function<void()>& entry, const char* name);

// The save dialog of the exports (CommonDialog1): answers the chosen name, or an empty text
// when the user cancelled. Tests put a scripted stand-in in its place.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    virtual QString askSaveName(const QString& filter) = 0;
};
SaveFileDialog& saveFileDialog();
void setSaveFileDialog(SaveFileDialog* dialog); // nullptr puts Qt's back

// The open dialog of the sends (CommonDialog1): answers the chosen path, or an empty text when
// the user cancelled. Tests put a scripted stand-in in its place.
class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;
    virtual QString askOpenName(const QString& title, const QString& filter) = 0;
};
OpenFileDialog& openFileDialog();
void setOpenFileDialog(OpenFileDialog* dialog); // nullptr puts Qt's back

// The name prompt Dialog1 shown modally with label as its question and an empty box: answers
// the typed text, or nullopt when the user cancelled or closed it. Tests script it.
class NamePrompt {
public:
    virtual ~NamePrompt() = default;
    virtual std::optional<QString> askName(const QString& label) = 0;
};
NamePrompt& namePrompt();
void setNamePrompt(NamePrompt* prompt); // nullptr puts Dialog1 back

}  // namespace corvane
