// Cards other address books and handsets wrote, as the store reads and rewrites them: text in
// the charset it names (or 8-bit text without one), quoted-printable values longer than a line,
// long parameters, byte-order marks. After a field change and a save, every line the change did
// not touch is byte for byte as it was, and python3-vobject reads the file with the same values:
// in a card in another 8-bit charset, what the program writes goes in quoted-printable UTF-8.
#include "OutlookTestSupport.h"
#include "VCardTools.h"
#include "outlook/VCard.h"

#include <QStringEncoder>

using namespace corvane;
using outlooktest::ScratchContacts;

namespace {

QByteArray encoded(const char* charset, const char* utf8) {
    QStringEncoder encoder(charset);
    return encoder.encode(QString::fromUtf8(utf8));
}

// Quoted-printable of the UTF-8 text, every octet as "=XX", on one line.
QByteArray qp(const char* utf8) {
    QByteArray out;
    for (const char c : QByteArray(utf8)) out += '=' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper();
    return out;
}

QByteArray card21(std::initializer_list<QByteArray> lines) {
    QByteArray out = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:u-1\r\n";
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out + "END:VCARD\r\n";
}

const char kLongAddress[] = "北京市海淀区中关村大街一号院三号楼五单元七〇二室（东门进）";
const char kLongNote[] = "会议纪要：周一上午十点在三楼会议室讨论新产品的发布计划，请各位准时参加并带上材料。";

}  // namespace

TEST(CardInterop, AFieldChangeKeepsEveryOtherLineAndOtherToolsReadTheCard) {
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Row {
        const char* name;
        QByteArray text;
        const char* fn;
        const char* note;
    };
    const Row rows[] = {
        {"a quoted-printable note far longer than a line",
         card21({"N:;Ann;;;", "FN:Ann", "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + qp(kLongNote)}), "Ann", kLongNote},
        {"long parameters on a quoted-printable line",
         card21({"N:;Bo;;;", "FN:Bo", "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE;X-SOURCE=" + QByteArray(80, 's') + ":" +
                                          qp("周末打网球")}),
         "Bo", "周末打网球"},
        {"GB2312 8-bit text", card21({"N;CHARSET=GB2312:" + encoded("GB2312", "张;伟;;;"),
                                      "FN;CHARSET=GB2312:" + encoded("GB2312", "张伟"),
                                      "NOTE;CHARSET=GB2312:" + encoded("GB2312", "周末打网球")}),
         "张伟", "周末打网球"},
        {"Big5 8-bit text", card21({"N:;;;;", "FN;CHARSET=Big5:" + encoded("Big5", "陳小明"), "NOTE;CHARSET=Big5:" + encoded("Big5", "週末")}),
         "陳小明", "週末"},
        {"Latin-1 8-bit text", card21({"N:;;;;", "FN;CHARSET=ISO-8859-1:" + encoded("ISO-8859-1", "René Müller"),
                                       "NOTE;CHARSET=ISO-8859-1:" + encoded("ISO-8859-1", "Grüße")}),
         "René Müller", "Grüße"},
        {"8-bit without a charset that is no UTF-8: GB18030",
         card21({"N:;;;;", "FN:" + encoded("GB18030", "李娜"), "NOTE:" + encoded("GB18030", "打网球")}), "李娜", "打网球"},
        {"8-bit UTF-8 without a charset", card21({"N:;;;;", "FN:Zoë", "NOTE:ça va"}), "Zoë", "ça va"},
        {"a byte-order mark and LF line ends", bom + "BEGIN:VCARD\nVERSION:3.0\nUID:u-2\nN:Berg;Anna;;;\nFN:Anna Berg\nNOTE:hej\nEND:VCARD\n",
         "Anna Berg", "hej"},
    };
    for (const Row& row : rows) {
        ScratchContacts store;
        store.writeCard("card.vcf", row.text);
        {
            ContactItems items(store.path());
            ASSERT_EQ(items.count(), 1) << row.name;
            ContactItem& contact = items.item(1);
            EXPECT_EQ(contact.get(ContactField::FullName), QString::fromUtf8(row.fn)) << row.name;
            EXPECT_EQ(contact.get(ContactField::Notes), QString::fromUtf8(row.note)) << row.name;
            contact.set(ContactField::Mobile, "13800138000");
            contact.set(ContactField::HomeAddress, QString::fromUtf8(kLongAddress));
            EXPECT_TRUE(contact.save()) << row.name;
        }
        // The changes are new lines before the end; every other byte stays (a byte-order mark
        // before the card is no part of it).
        const QByteArray text = row.text.startsWith(bom) ? row.text.mid(3) : row.text;
        const QByteArray saved = store.readCard("card.vcf");
        EXPECT_TRUE(saved.startsWith(text.left(text.lastIndexOf("END:VCARD")) + "TEL;TYPE=CELL:13800138000\r\nADR;"))
            << row.name << "\n" << saved.constData();
        EXPECT_TRUE(saved.endsWith(text.mid(text.lastIndexOf("END:VCARD")))) << row.name;
        ContactItems again(store.path());
        EXPECT_EQ(again.item(1).get(ContactField::HomeAddress), QString::fromUtf8(kLongAddress)) << row.name;

        const outlooktest::ToolRun read = outlooktest::vobjectParse({store.path() + "/card.vcf"});
        ASSERT_EQ(read.exitCode, 0) << row.name << "\n" << read.out.toStdString() << saved.constData();
        EXPECT_EQ(read.out, QString::fromUtf8(row.fn) + "\nnote:" + QString::fromUtf8(row.note) +
                                "\ntel:13800138000\nadr:" + QString::fromUtf8(kLongAddress) + "\n")
            << row.name;
    }
}

TEST(CardInterop, AChangedQuotedPrintableValueIsWrittenAsFoldedPlainText) {
    // As a 2.1 exporter writes it: soft breaks, and parameters longer than a line.
    const QByteArray params = "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE;X-SOURCE=" + QByteArray(70, 's') + ":";
    const QByteArray note = params + qp("周末") + "=\r\n" + qp("打网球");
    ScratchContacts store;
    store.writeCard("card.vcf", card21({"N:;Bo;;;", "FN:Bo", note}));
    {
        ContactItems items(store.path());
        ASSERT_EQ(items.count(), 1);
        EXPECT_EQ(items.item(1).get(ContactField::Notes), QString::fromUtf8("周末打网球"));
        items.item(1).set(ContactField::Notes, QString::fromUtf8(kLongNote));
        ASSERT_TRUE(items.item(1).save());
    }
    const QByteArray saved = store.readCard("card.vcf");
    EXPECT_FALSE(saved.contains("QUOTED-PRINTABLE")) << saved.constData();
    EXPECT_TRUE(saved.contains("X-SOURCE=" + QByteArray(70, 's').left(10)));
    for (const QByteArray& line : saved.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.constData();
        EXPECT_FALSE(line.endsWith("=\r")) << "no soft break: " << line.constData();
    }
    ContactItems again(store.path());
    EXPECT_EQ(again.item(1).get(ContactField::Notes), QString::fromUtf8(kLongNote));
    const outlooktest::ToolRun read = outlooktest::vobjectParse({store.path() + "/card.vcf"});
    ASSERT_EQ(read.exitCode, 0) << read.out.toStdString();
    EXPECT_TRUE(read.out.contains(QString::fromUtf8("note:") + QString::fromUtf8(kLongNote))) << read.out.toStdString();
}
