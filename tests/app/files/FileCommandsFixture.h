// FileCommandsFixture.h - the file commands without a display: a plain list in place of
// ListView1, the recording library, a recording main window, scripted message box, folder
// picker and save dialog, and a private work folder.
#pragma once

#include "DispatchFakes.h"
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"
#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "files/FileListView.h"
#include "files/FilePagesState.h"
#include "files/PageSeams.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace filetest {

// Lets the file commands run without widgets by putting in-memory fakes behind the interfaces they
// use. The fixture resets the global state, installs the list, picker, save dialog, message box
// and link window, and takes them out again afterwards. A test sets up rows, a selection or
// scripted answers, feeds link texts in through notify, and then reads what the fakes and the two
// temporary folders hold.
class PlainFileList : public corvane::FileListView {
public:
    QStringList headers;
    bool single = false;
    std::vector<corvane::FileListRow> items;
    // Row indexes into items. The set keeps them ascending and free of duplicates, so selectedRows
    // answers them in list order whatever the order of selection.
    std::set<int> selected;

    void clearAll() override {
        headers.clear();
        clearRows();
    }
    void clearRows() override {
        items.clear();
        selected.clear();
    }
    void setColumns(const QStringList& h, const std::vector<double>&) override { headers = h; }
    void setSingleSelection() override { single = true; }
    void showList() override {}
    void setRows(const std::vector<corvane::FileListRow>& rows) override {
        items = rows;
        // The old indexes would point at unrelated rows of the new content, so the selection goes
        // with the old rows.
        selected.clear();
    }
    std::vector<corvane::FileListRow> rows() const override { return items; }
    std::vector<int> selectedRows() const override { return {selected.begin(), selected.end()}; }
    void removeRow(int row) override {
        // The row must exist, as erase has no range check. Later rows move up by one, which is why
        // the whole selection is dropped and not just this index.
        items.erase(items.begin() + row);
        selected.clear();
    }

    // The first match wins when a name occurs twice; -1 means that no row has it.
    int rowOf(const QString& name) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // A click on the row of name: it becomes the selection and the list is marked selected.
    void click(const QString& name) {
        // The name must be in the list, otherwise the -1 from rowOf would end up in the selection
        // as a row.
        selected = {rowOf(name)};
        corvane::appState().itemSelected = true;
    }
    QStringList names() const {
        QStringList out;
        // Filler rows are left out, so the result can be shorter than items and its positions are
        // not row indexes.
        for (const auto& r : items)
            if (!r.isFiller()) out << r.name;
        return out;
    }
};

class ScriptedPicker : public corvane::FolderPicker {
public:
    QString answer;
    QString pickFolder() override { return answer; }
};

class ScriptedSaveDialog : public corvane::SaveFileDialog {
public:
    QString answer;
    QStringList filters;
    QString askSaveName(const QString& filter) override {
        // Each request is kept, so a test can check both how often the dialog was asked and with
        // which filter.
        filters << filter;
        return answer;
    }
};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        corvane::resetFilePagesState();
        corvane::pageSeams() = corvane::PageSeams{};  // the program's own routines
        corvane::appState().uiLanguage = 1;
        corvane::InitCaptions();
        // The trailing slash lets file names be appended directly; writeListing puts its file in
        // this same folder.
        corvane::appState().appFolder = work.path() + "/";
        corvane::appState().linkConnected = true;
        corvane::setMessageBox(&messages);
        corvane::setFolderPicker(&picker);
        corvane::setSaveFileDialog(&saveDialog);
        corvane::setFileListView(&list);
        corvane::setLinkWindow(&window);
        // The progress window is shared by the whole program, so one left open by an earlier test
        // must not leak into this one.
        corvane::progressWindow().close();
        picker.answer = pcFolder.path();
    }
    void TearDown() override {
        // The window is closed while the fakes are still installed. They are members of this
        // fixture, so the global pointers are then cleared before the objects go away.
        corvane::progressWindow().close();
        corvane::setLinkWindow(nullptr);
        corvane::setFileListView(nullptr);
        corvane::setSaveFileDialog(nullptr);
        corvane::setFolderPicker(nullptr);
        corvane::setMessageBox(nullptr);
    }

    corvane::AppState& state() { return corvane::appState(); }
    void notify(const QString& text) { corvane::connection().onText(text); }
    testsupport::RecordingLinkApi& api() { return linkApi.api(); }

    // What the library would leave in the hand-off folder for a listing.
    void writeListing(const QByteArray& text) {
        QFile file(work.path() + "/List.temp");
        // A failed assertion leaves only this helper, not the calling test, which carries on with
        // the failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        // The marker tells a file that cannot be opened from an empty one, which gives an empty
        // array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden files are included so that one left behind in the folder shows up in a comparison
    // too.
    QStringList pcFiles() const { return QDir(pcFolder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir work;
    QTemporaryDir pcFolder;
    testsupport::ScriptedMessageBox messages;
    ScriptedPicker picker;
    ScriptedSaveDialog saveDialog;
    PlainFileList list;
    testsupport::RecordingLinkWindow window;
    testsupport::ScopedLinkApi linkApi;
};

}  // namespace filetest
