// The contact browser and its new-contact form: contacts listed in store order, delete and add
// reach the folder, the test button changes nothing, the copy for the handset builds handset
// rows, and a store that cannot be reached is said and hides the window.
#include "SyncFixture.h"
#include "outlook/FrmOutlook.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace corvane;
using outlooktest::card;

class ContactWindows : public SyncFixture {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        SyncFixture::SetUp();
        store->writeCard("1.vcf", card({"FN:Ann Lee", "TEL;TYPE=CELL:1", "EMAIL:a@x.org",
                                        "ADR;TYPE=HOME:;;Road 1\\; B;;;100080;"}));
        store->writeCard("2.vcf", card({"FN:Bob", "TEL;TYPE=PAGER:9"}));
    }
};

TEST_F(ContactWindows, ListsDeletesAddsAndCopiesForTheHandset) {
    FrmOutlook window;
    ASSERT_TRUE(window.Form_Load());
    QTreeWidget* list = window.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->columnCount(), 9);
    const QStringList ann{"Ann Lee", "a@x.org", "1", "", "", "", "", "Road 1; B", "100080"};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(list->topLevelItem(0)->text(c), ann[c]) << c;

    std::vector<PbRow> copied;
    setBrowserBatchWrite([&copied](const std::vector<PbRow>& r) { copied = r; });
    window.DownPB_Click();
    setBrowserBatchWrite(nullptr);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].info, QString::fromUtf8("Mobile phone:1;Email:a@x.org;Address:Road 1; B;Postal code:100080;"));
    EXPECT_EQ(copied[1].info, "Pager number:9;");
    EXPECT_EQ(copied[1].storage, "Handset");
    EXPECT_EQ(copied[1].group, "Default");

    const QByteArray annBytes = store->readCard("1.vcf");
    list->setCurrentItem(list->topLevelItem(0));
    window.editItem_Click();
    EXPECT_EQ(store->readCard("1.vcf"), annBytes) << "the test button changes no contact";

    list->setCurrentItem(list->topLevelItem(1));
    window.DeleteItem_Click();
    EXPECT_EQ(store->cards(), QStringList{"1.vcf"});
    EXPECT_EQ(list->topLevelItemCount(), 1);

    FrmEdit3* form = window.edit3();
    const char* texts[] = {"Cleo Park", "555", "c@p.org", "", "", "", ""};
    for (int i = 0; i < 7; ++i) form->boxes[i]->setText(texts[i]);
    form->OKCommand_Click();
    ASSERT_EQ(store->cards().size(), 2);
    ContactItems items(store->path());
    const int cleo = items.item(1).get(ContactField::FullName) == "Cleo Park" ? 1 : 2;
    EXPECT_EQ(items.item(cleo).get(ContactField::Mobile), "555");
    EXPECT_EQ(items.item(cleo).get(ContactField::Email1), "c@p.org");
}

TEST_F(ContactWindows, DeleteRemovesTheCardOfTheRowShownWhateverTheFolderDidSince) {
    FrmOutlook window;
    ASSERT_TRUE(window.Form_Load());
    QTreeWidget* list = window.list();
    // A contact added since the list was read sorts before Ann: row 1 is still Ann's card.
    store->writeCard("0.vcf", card({"FN:Aaron", "TEL;TYPE=CELL:0"}));
    list->setCurrentItem(list->topLevelItem(0));
    window.DeleteItem_Click();
    EXPECT_EQ(store->cards(), (QStringList{"0.vcf", "2.vcf"}));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Bob");

    // Bob's card changed in another tool after it was listed: nothing is deleted, the list is
    // read again and says so.
    store->writeCard("2.vcf", card({"FN:Bob", "TEL;TYPE=PAGER:10"}));
    list->setCurrentItem(list->topLevelItem(0));
    window.DeleteItem_Click();
    EXPECT_EQ(store->cards(), (QStringList{"0.vcf", "2.vcf"}));
    EXPECT_EQ(box.texts.last(), "The contact was changed or removed after it was listed; nothing was deleted. The list "
                                "has been read again.");
    EXPECT_EQ(list->topLevelItemCount(), 2);
}

TEST_F(ContactWindows, AStoreThatCannotBeReachedIsSaid) {
    QDir(store->path()).removeRecursively();
    QFile blocker(store->path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FrmOutlook window;
    window.show();
    EXPECT_FALSE(window.Form_Load());
    EXPECT_EQ(box.texts, QStringList{"Cannot contact with outlook."});
    EXPECT_FALSE(window.isVisible());
}
