// The contacts folder as other vCard tools see it: after the sample handset's phonebook is
// synced into it, khard lists every contact with its numbers and e-mail and python3-vobject
// parses every file; a contact edited with khard comes back into the handset as a rewrite.
#include "SyncFixture.h"
#include "outlook/OutlookCommands.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace corvane;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs a program with arguments (no shell), feeding input; bounded wait.
ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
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

// The sample handset's phonebook as the phonebook page lists it after a read.
void addSamplePhonebook(SyncFixture& f, std::vector<PbRow>& rows) {
    (void)f;
    rows = {
        {"张伟", "Mobile phone:13800138000;Office number:01062345678;Email:zhang.wei@example.com;"
                 "Address:北京市海淀区中关村大街1号;Postal code:100080;", "Friend", "Handset", "1"},
        {"李娜", "Mobile phone:13912345678;Family number:02155501234;Notes:周末打网球;", "Family", "Handset", "2"},
        {"王芳", "Mobile phone:+8613700001111;Fax number:075588886666;", "Colleague", "Handset", "3"},
        {"Anna Berg", "Mobile phone:+4670123456;Email:anna.berg@example.org;", "Friend", "Handset", "4"},
        {"Tom Miller", "Office number:+14155550100;Pager number:12345p678;Notes:Ask for extension 678;", "Colleague",
         "Handset", "5"},
        {"陈小明", "Mobile phone:15000001234;", "Default", "Handset", "6"},
        {"Ola SIM", "Phone:+4798765432", "", "SIM card", "1"},
    };
}

}  // namespace

class InteropKhard : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        std::vector<PbRow> rows;
        addSamplePhonebook(*this, rows);
        for (const PbRow& r : rows) addRow(r.name, r.info, r.group, r.storage, r.index.toInt());
        ASSERT_TRUE(config.isValid());
        configPath = config.filePath("khard.conf");
        QFile conf(configPath);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[addressbooks]\n[[corvane]]\npath = %1\n[general]\neditor = /bin/true\n"
                                  "merge_editor = /bin/true\n")
                       .arg(store->path())
                       .toUtf8());
    }
    ToolRun khard(const QStringList& args, const QByteArray& input = {}) {
        return runTool(QStringLiteral("khard"), QStringList{"-c", configPath} + args, input);
    }

    QTemporaryDir config;
    QString configPath;
};

TEST_F(InteropKhard, KhardAndVobjectReadEverySyncedContactAndAKhardEditComesBack) {
    ASSERT_FALSE(QStandardPaths::findExecutable("khard").isEmpty()) << "khard is missing (scripts/install-deps.sh)";
    procSyncToOutlook();
    ASSERT_EQ(box.texts.last(), "Outlook sync from handset completed.");
    ASSERT_EQ(store->cards().size(), view.rows.size());

    const ToolRun phones = khard({"phone", "--parsable"});
    ASSERT_EQ(phones.exitCode, 0) << phones.out.toStdString();
    const ToolRun emails = khard({"email", "--parsable"});
    ASSERT_EQ(emails.exitCode, 0) << emails.out.toStdString();
    for (const PbRow& row : view.rows) {
        for (const QString& item : row.info.split(';', Qt::SkipEmptyParts)) {
            const QString label = item.section(':', 0, 0), value = item.section(':', 1);
            if (label.endsWith("number") || label == "Mobile phone" || label == "Phone") {
                EXPECT_TRUE(phones.out.contains(value + '\t' + row.name))
                    << row.name.toStdString() << " " << value.toStdString() << "\n" << phones.out.toStdString();
            }
            if (label == "Email") {
                EXPECT_TRUE(emails.out.contains(value + '\t' + row.name)) << emails.out.toStdString();
            }
        }
    }

    const QString script = QStringLiteral(
        "import sys, vobject\n"
        "for path in sys.argv[1:]:\n"
        "    with open(path, encoding='utf-8') as f:\n"
        "        card = vobject.readOne(f.read())\n"
        "    print(card.fn.value)\n");
    QStringList files;
    for (const QString& name : store->cards()) files << store->path() + '/' + name;
    const ToolRun parsed = runTool("/usr/bin/python3", QStringList{"-c", script} << files);
    ASSERT_EQ(parsed.exitCode, 0) << parsed.out.toStdString();
    for (const PbRow& row : view.rows) EXPECT_TRUE(parsed.out.contains(row.name)) << row.name.toStdString();

    // Tom Miller's pager number changes in khard.
    ToolRun yaml = khard({"show", "--format", "yaml", "Tom Miller"});
    ASSERT_EQ(yaml.exitCode, 0) << yaml.out.toStdString();
    ASSERT_TRUE(yaml.out.contains("12345p678"));
    QFile edited(config.filePath("tom.yaml"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write(yaml.out.replace("12345p678", "999").toUtf8());
    edited.close();
    const ToolRun edit = khard({"edit", "-i", edited.fileName(), "Tom Miller"}, "y\n");
    ASSERT_EQ(edit.exitCode, 0) << edit.out.toStdString();

    box.texts.clear();
    api.clear();
    procSyncFromOutlook();
    EXPECT_EQ(api.callsNamed("modFlashPb").value(0), "modFlashPb(Tom Miller,Colleague,33,5,2)") << api.calls().join('|').toStdString();
    EXPECT_TRUE(api.calls().contains("modFlashPb(Pager number,999,5,5,2)"));
    completeRecords();
    EXPECT_EQ(api.callsNamed("modFlashPb").filter("Tom Miller").size(), 1) << "only the edited contact is sent";
    EXPECT_TRUE(api.callsNamed("addFlashPb").isEmpty());
    EXPECT_TRUE(window.actions.contains("message:Handset update from outlook completed."));
}
