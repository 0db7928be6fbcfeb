// End to end: numbers in the forms real handsets keep them reach the phonebook page as numbers.
// A SIM number whose dialling pause the handset sends as "," shows with "p"; a handset number
// whose type byte is none of the five keeps its place in the info, also when a comma follows in
// the record's address, and the name stays whole.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"

#include <QTreeWidget>

#include <fstream>

extern std::string g_e2eFolder;

namespace {

// Writes text over a zero-filled field of a handset file, as the handset's own menus store it.
bool writeField(const std::string& path, std::streamoff at, std::size_t width, const std::string& text) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string field(width, '\0');
    field.replace(0, std::min(text.size(), width - 1), text.substr(0, width - 1));
    return file && file.seekp(at) && file.write(field.data(), std::streamsize(field.size())) && file.flush();
}

std::string fieldText(const std::string& path, std::streamoff at, std::size_t width) {
    std::ifstream file(path, std::ios::binary);
    std::string field(width, '\0');
    if (!file.seekg(at) || !file.read(field.data(), std::streamsize(width))) return {};
    return field.substr(0, field.find('\0'));
}

// The row of the list whose name column is name, or -1.
int rowNamed(QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return i;
    return -1;
}

TEST(E2ePhonebookNumberForms, PausesAndNumbersOfNoKnownTypeReadAsNumbers) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    // The SIM entry's pause goes on the wire as ",": +CPBR: 6,"10086,1",129,...
    ASSERT_TRUE(handset.control("variant comma-pauses on"));
    std::ofstream(handset.rootPath() + "/sim/phonebook.txt", std::ios::app) << "6\t10086p1\tBalance line\n";
    // Record 1 (张伟): its mobile number of type 0, its office number of type 9, and an address
    // with a comma after them.
    const std::string record1 = handset.rootPath() + "/app/dir/smpb0";
    ASSERT_EQ(fieldText(record1, 0, 61), "张伟");
    ASSERT_TRUE(handset.control("pb-number-type 1 1 0"));
    ASSERT_TRUE(handset.control("pb-number-type 1 2 9"));
    ASSERT_TRUE(writeField(record1, 298, 91, "Road 1, Haidian"));

    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    QTreeWidget* list = e2e::listView(program);
    ASSERT_TRUE(e2e::waitUntil([&] { return rowNamed(list, "Balance line") >= 0; }, e2e::kEventMs));

    const QStringList info = e2e::columnTexts(list, 1);
    EXPECT_EQ(info[rowNamed(list, "Balance line")], "Phone:10086p1");
    const int zhang = rowNamed(list, QStringLiteral("张伟"));
    ASSERT_GE(zhang, 0) << e2e::columnTexts(list, 0).join("|").toStdString();
    EXPECT_EQ(info[zhang], "Default number type:13800138000;Default number type:01062345678;"
                           "Email:zhang.wei@example.com;Address:Road 1, Haidian;Postal code:100080;");
    EXPECT_EQ(e2e::columnTexts(list, 3)[zhang], "Handset");
    EXPECT_EQ(e2e::columnTexts(list, 2)[zhang], "Friend");
    // No row carries a piece of the info in its name.
    for (const QString& name : e2e::columnTexts(list, 0)) EXPECT_FALSE(name.contains(':')) << name.toStdString();
    // The numbers are numbers to the lookups too.
    EXPECT_EQ(corvane::SeekName(QStringLiteral("13800138000")), QStringLiteral("张伟"));
    EXPECT_EQ(corvane::SeekName(QStringLiteral("10086p1")), "Balance line");
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
