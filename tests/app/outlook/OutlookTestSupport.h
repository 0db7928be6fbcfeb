// OutlookTestSupport.h - a scratch contacts folder and the caption words for the sync tests.
#pragma once

#include "outlook/ContactStore.h"
#include "QtPrinters.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace outlooktest {

// Points CORVANE_CONTACTS_DIR at a fresh folder for the life of the object and sets the
// language (0 Chinese, 1 English) with its caption words.
class ScratchContacts {
public:
    explicit ScratchContacts(int language = 1) : m_oldDir(qgetenv("CORVANE_CONTACTS_DIR")) {
        m_path = m_dir.path() + QStringLiteral("/contacts");
        qputenv("CORVANE_CONTACTS_DIR", m_path.toUtf8());
        corvane::appState().uiLanguage = language;
        corvane::InitCaptions();
    }
    ~ScratchContacts() {
        if (m_oldDir.isEmpty()) qunsetenv("CORVANE_CONTACTS_DIR");
        else qputenv("CORVANE_CONTACTS_DIR", m_oldDir);
        corvane::appState().uiLanguage = 0;
        corvane::InitCaptions();
    }
    const QString& path() const { return m_path; }

    void writeCard(const QString& name, const QByteArray& text) const {
        QDir().mkpath(m_path);
        QFile f(m_path + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readCard(const QString& name) const {
        QFile f(m_path + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList cards() const { return QDir(m_path).entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDir;
    QString m_path;
};

// A card from lines joined with CRLF.
inline QByteArray card(std::initializer_list<const char*> lines) {
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out + "END:VCARD\r\n";
}

}  // namespace outlooktest
