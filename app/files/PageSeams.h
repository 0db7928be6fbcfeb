// PageSeams.h - what the file commands ask of the pages that other parts of the program own.
//
// procDelItem and procUpPic serve every page: on the phonebook, SMS and Java pages they hand
// over to those pages' own routines, which their subsystems set here. An empty entry does
// nothing (that page has not registered yet).
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// The picture editor's Send entry (app/picture/editor/frmZoom.cpp).
void sendPictureFromPicturesPage();
// Save to handset on the phonebook page: the batch write of an imported list (app/phonebook/BatchWrite.cpp).
void startBatchWrite();

struct PageSeams {
    // procDelItem on the phonebook page (CurPage 1), the SMS page (3) and the Java page (7).
    std::function<void()> deletePhonebookEntry;
    std::function<void()> deleteSmsEntry;
    std::function<void()> deleteJavaGame;

    // The export writers: each writes its list to path (created or overwritten) and answers
    // false when the file could not be written completely (and then leaves no partial file).
    std::function<bool(const QString& path)> writePhonebookCsv; // PbCsvFile of ListView1
    std::function<bool(const QString& path)> writeInboxFile;    // SmsInFile of ListView1
    std::function<bool(const QString& path)> writeOutboxFile;   // SmsOutFile of ListView2
    // Rows of the SMS page's inbox (ListView1) and outbox (ListView2) lists, fillers included.
    std::function<int()> inboxRowCount;
    std::function<int()> outboxRowCount;
    // Both message files were written: the messages kept only on the PC are in them now.
    std::function<void()> messagesExported;

    // procDownPic on the pictures page once its list has been read: the picture editor asks
    // for a picture and sends it (SelectImage_Click, then frmZoom unless SkipEditor is 1).
    std::function<void()> sendPicture = sendPictureFromPicturesPage;
    // procDownPic on the phonebook page: the batch write of an imported list.
    std::function<void()> writeImportedPhonebook = startBatchWrite;
};

PageSeams& pageSeams();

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
