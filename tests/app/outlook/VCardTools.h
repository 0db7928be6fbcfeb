// VCardTools.h - khard and python3-vobject run on a contacts folder, as a user's other vCard
// tools would read and edit it. Programs are started with argument lists (no shell) and every
// wait is bounded.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace outlooktest {

struct ToolRun {
    int exitCode = -1;
    QString out;
};

inline ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000)) return {};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// khard with a configuration of its own whose one address book is the folder.
class Khard {
public:
    explicit Khard(const QString& folder) {
        m_config = m_dir.filePath("khard.conf");
        QFile conf(m_config);
        if (conf.open(QIODevice::WriteOnly))
            conf.write(QStringLiteral("[addressbooks]\n[[corvane]]\npath = %1\n[general]\neditor = /bin/true\n"
                                      "merge_editor = /bin/true\n")
                           .arg(folder)
                           .toUtf8());
    }
    static bool installed() { return !QStandardPaths::findExecutable("khard").isEmpty(); }
    ToolRun run(const QStringList& args, const QByteArray& input = {}) const {
        return runTool(QStringLiteral("khard"), QStringList{"-c", m_config} + args, input);
    }
    // Changes text in one contact the way a user does with khard: its YAML form edited and
    // given back, the change confirmed.
    ToolRun edit(const QString& contact, const QString& from, const QString& to) const {
        ToolRun yaml = run({"show", "--format", "yaml", contact});
        if (yaml.exitCode != 0 || !yaml.out.contains(from)) return yaml;
        const QString path = m_dir.filePath("edit.yaml");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(yaml.out.replace(from, to).toUtf8());
        f.close();
        return run({"edit", "-i", path, contact}, "y\n");
    }

private:
    QTemporaryDir m_dir;
    QString m_config;
};

// Parses every file with python3-vobject, every card of it; prints each card's FN, then its
// NOTE and TEL values and ADR streets as "note:", "tel:" and "adr:" lines. Exit code 0 when all parsed. A file that is
// not UTF-8 is read in the charset its CHARSET parameters name (other than UTF-8, which
// quoted-printable values name), else as GB18030.
inline ToolRun vobjectParse(const QStringList& files) {
    const QString script = QStringLiteral(
        "import re, sys, vobject\n"
        "for path in sys.argv[1:]:\n"
        "    data = open(path, 'rb').read()\n"
        "    try:\n"
        "        text = data.decode('utf-8')\n"
        "    except UnicodeDecodeError:\n"
        "        named = [n.decode() for n in re.findall(rb'CHARSET=([A-Za-z0-9_-]+)', data) if n.upper() != b'UTF-8']\n"
        "        text = data.decode(named[0] if named else 'gb18030')\n"
        "    for card in vobject.readComponents(text):\n"
        "        print(card.fn.value)\n"
        "        for line in card.contents.get('note', []): print('note:' + line.value)\n"
        "        for line in card.contents.get('tel', []): print('tel:' + line.value)\n"
        "        for line in card.contents.get('adr', []): print('adr:' + line.value.street)\n");
    return runTool(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} << files);
}

}  // namespace outlooktest
