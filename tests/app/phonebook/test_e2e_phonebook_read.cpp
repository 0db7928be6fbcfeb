// End to end: the real program reads the sample handset's phonebook. Connect, Contact, Read:
// the list shows the SIM and handset contacts in pinyin order, the lookups answer from it, a
// second press reads nothing, and the capacity window shows the sample's figures.
#include "../connection/E2eProgram.h"
#include "QtPrinters.h"
#include "HandsetProcess.h"

#include "phonebook/CapabilityWindow.h"
#include "phonebook/PhonebookState.h"

#include "shell/CaptionTable.h"

#include <QMouseEvent>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

std::string commandLog(const testsupport::HandsetProcess& handset) {
    std::string log;
    for (const std::string& c : handset.receivedCommands()) log += c + "\n";
    return log;
}

TEST(E2ePhonebook, ConnectContactReadShowsTheSampleInPinyinOrderAndItsCapacity) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();  // the English words of the language the program was switched to

    ASSERT_TRUE(e2e::connect(program)) << program.trace();

    // Contact: the page with its full toolbar; nothing is read yet.
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    EXPECT_EQ(program.state().curPage, 1);
    EXPECT_EQ(program.visibleToolButtons(), 9);  // Connect and eight commands; Save stays hidden
    QTreeWidget* list = e2e::listView(program);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->columnCount(), 6);
    EXPECT_EQ(list->columnWidth(4), 0);

    // Read from handset.
    corvane::shell().PictureButtons_Click(8);
    EXPECT_TRUE(program.progressShown());
    EXPECT_EQ(program.progressWindow()->labelText(), "Reading phonebook, please wait...");
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && list->topLevelItemCount() > 0; },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_FALSE(program.state().modalOpen);
    // A read that ends unfinished shows what the dispatcher saw and what the handset was asked.
    EXPECT_TRUE(program.state().pbLoaded) << program.trace() << "\nhandset log:\n" << commandLog(handset);
    EXPECT_FALSE(program.state().simReadPending);

    const QStringList names = e2e::columnTexts(list, 0);
    ASSERT_EQ(names.size(), 41);
    EXPECT_EQ(names.mid(0, 10),
              (QStringList{"Tom Miller", "Service", "Sarah Jones", "Anna Berg", "赵敏", "张伟", "王芳", "刘洋",
                           "李娜", "陈小明"}));
    EXPECT_EQ(names.mid(10).count(QString()), 31);  // filler rows last
    const QStringList info = e2e::columnTexts(list, 1);
    const QStringList storage = e2e::columnTexts(list, 3);
    EXPECT_EQ(info[4], "Phone:+8613512345678");
    EXPECT_EQ(storage[4], "SIM card");
    EXPECT_EQ(e2e::columnTexts(list, 4)[4], " 2");  // the SIM position as the handset wrote it
    EXPECT_EQ(info[5], "Mobile phone:13800138000;Office number:01062345678;Email:zhang.wei@example.com;"
                       "Address:北京市海淀区中关村大街1号;Postal code:100080;");
    EXPECT_EQ(storage[5], "Handset");
    EXPECT_EQ(e2e::columnTexts(list, 2)[5], "Friend");

    // The lookups of the SMS page answer from the read.
    EXPECT_EQ(corvane::SeekName(QStringLiteral("+8613800138000")), "张伟");
    EXPECT_EQ(corvane::SeekName(QStringLiteral("13512345678")), "赵敏");
    EXPECT_EQ(corvane::SeekPCode(QStringLiteral("王芳")), "+8613700001111");

    // Double-click on 张伟 starts the record editor on that handset row.
    std::vector<std::pair<int, bool>> edited;
    corvane::phonebookHooks().openRecordEditor = [&](int row, bool sim) { edited.emplace_back(row, sim); };
    list->setCurrentItem(list->topLevelItem(5));
    emit list->itemDoubleClicked(list->topLevelItem(5), 0);
    EXPECT_EQ(edited, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_EQ(program.state().selectedRow, 6);

    // A hidden column dragged open closes again as soon as the mouse moves over the list.
    list->setColumnWidth(4, 80);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(list->columnWidth(4), 0);

    // A second press finds the list filled and asks the handset for nothing.
    const size_t sims = e2e::countCommands(handset, "AT+CPBR");
    corvane::shell().PictureButtons_Click(8);
    EXPECT_FALSE(program.progressShown());
    EXPECT_EQ(e2e::countCommands(handset, "AT+CPBR"), sims);

    // The capacity window: 4 of 250 SIM positions, 6 of the edition's 1000 handset records.
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* window = program.window->findChild<corvane::capability*>(QStringLiteral("capability"));
        if (!window) return;
        shown << window->windowTitle() << window->text("Label1") << window->text("Label2")
              << window->text("Label3") << window->text("Label7") << window->text("Label5")
              << window->text("Label4") << window->text("Label8");
        shown << QString::number(window->barMaximum("ProgressBar2")) << QString::number(window->barValue("ProgressBar2"));
        window->Command1_Click();
    });
    corvane::shell().PictureButtons_Click(5);
    EXPECT_EQ(shown, (QStringList{"Capacity", "Sim card", "All:250", "Used :4", "1.6%", "All:1000", "Used :6",
                                  "0.6%", "250", "4"}));
    EXPECT_FALSE(program.state().modalOpen);
    EXPECT_TRUE(program.messages.texts.isEmpty()) << program.messages.texts.join("|").toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
