// FilePagesE2e.h - the file pages of the real program against the simulated sample handset:
// what the end-to-end tests of the pages share.
#pragma once

#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "files/FileListView.h"
#include "files/JavaIndexCheck.h"
#include "files/PageSeams.h"
#include "shell/ShellDialogs.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

extern std::string g_e2eFolder;

namespace filese2e {

// The folder picker answers the folder it was given.
class FixedFolderPicker : public corvane::FolderPicker {
public:
    explicit FixedFolderPicker(QString folder) : m_folder(std::move(folder)) { corvane::setFolderPicker(this); }
    ~FixedFolderPicker() override { corvane::setFolderPicker(nullptr); }
    QString pickFolder() override { return m_folder; }

private:
    QString m_folder;
};

inline QTreeWidget* list1(e2e::Program& program) { return e2e::listView(program); }

inline QStringList fileNames(e2e::Program& program) {
    QStringList names;
    QTreeWidget* list = list1(program);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        if (!list->topLevelItem(i)->text(0).isEmpty()) names << list->topLevelItem(i)->text(0);
    }
    return names;
}

inline int rowCount(e2e::Program& program) { return list1(program) ? list1(program)->topLevelItemCount() : -1; }

// Clicks the row of name (the only selected row then).
inline bool selectRow(e2e::Program& program, const QString& name) {
    QTreeWidget* list = list1(program);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) != name) continue;
        list->clearSelection();
        list->setCurrentItem(item);
        item->setSelected(true);
        return true;
    }
    return false;
}

// Connects the program to the handset; true once the connect has ended.
inline bool connect(e2e::Program& program) {
    if (!e2e::connect(program)) return false;
    // The free-size request made after the connect is answered, and the game index checked
    // against the handset's folder, before the page asks anything.
    return e2e::waitUntil([&] { return program.state().freeSize >= 0 && !corvane::javaIndexCheckRunning(); },
                          e2e::kEventMs);
}

// Opens a page through its navigation picture (1 pictures, 2 ringtones, 5 photos) and waits
// until the page procedure has ended (its list read and its buttons placed).
inline bool openPage(e2e::Program& program, int navNumber, int expectedRows) {
    corvane::shell().navPictureClick(navNumber);
    return e2e::waitUntil([&] { return !program.state().operationBusy && rowCount(program) == expectedRows; },
                          e2e::kEventMs);
}

// The open dialog answers the next path of its script; the name prompt answers OK with an
// empty box (the default name).
class ScriptedSendDialogs : public corvane::OpenFileDialog, public corvane::NamePrompt {
public:
    ScriptedSendDialogs() {
        corvane::setOpenFileDialog(this);
        corvane::setNamePrompt(this);
    }
    ~ScriptedSendDialogs() override {
        corvane::setOpenFileDialog(nullptr);
        corvane::setNamePrompt(nullptr);
    }
    QString askOpenName(const QString&, const QString&) override { return paths.isEmpty() ? QString() : paths.takeFirst(); }
    std::optional<QString> askName(const QString&) override { return QString(); }
    QStringList paths;
};

// A file of the PC side (under the test's private folder); answers its path.
inline QString writePcFile(const QString& name, const QByteArray& bytes) {
    const QString folder = QString::fromStdString(g_e2eFolder) + "/pc";
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return folder + "/" + name;
}

inline QByteArray bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return in ? QByteArray::fromStdString(buffer.str()) : QByteArray("<missing>");
}

inline QByteArray filler(int size, char seed) {
    QByteArray bytes(size, seed);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 61);
    return bytes;
}

// A package and its descriptor in the PC folder; answers the jar's path.
inline QString writeGame(const QString& base, const QString& gameName) {
    writePcFile(base + ".jad", ("MIDlet-1: " + gameName + ", , com.example." + base + "\r\nMIDlet-Name: " + gameName +
                                "\r\nMIDlet-Jar-URL: " + base + ".jar\r\n")
                                   .toUtf8());
    return writePcFile(base + ".jar", filler(900, 'J'));
}

// Presses Send and waits for the message that ends the command.
inline QString sendAndWait(e2e::Program& program) {
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    e2e::waitUntil([&] { return !program.messages.texts.isEmpty() && !program.progressShown(); }, e2e::kEventMs);
    return program.messages.texts.join(" / ");
}

}  // namespace filese2e
