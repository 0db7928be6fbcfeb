// FrmEditModel.h - the first step of the record editor without its window: storage, name,
// group or SIM number, and Nstep_Click, which writes a SIM entry itself or hands a handset
// record to the second step. The batch write of an imported list drives it without a window.
#pragma once

#include <QString>

namespace corvane {

class FrmEdit2Model;

class FrmEditModel {
public:
    enum StorageItem { ItemHandset = 0, ItemSim = 1 };
    // What Nstep_Click leaves for the window to do.
    enum class Next {
        Stay,            // refused, nothing sent; the window stays with its contents
        SecondStepNew,   // hide, show the second step for a new handset record
        SecondStepEdit,  // hide, show the second step for an existing record
        Closed,          // hide; the record was queued (in an import write, always)
    };

    explicit FrmEditModel(FrmEdit2Model& second) : m_second(second) {}

    // Controls.
    int storageItem() const { return m_storage; }
    QString storageText() const;
    const QString& name() const { return m_name; }
    int groupItem() const { return m_group; }
    QString groupWord() const;
    // A group byte none of the six that the record came with, as its number; empty when none.
    // It is the group box's seventh item, kept while that item stays chosen.
    const QString& keptGroup() const { return m_keptGroup; }
    static constexpr int kKeptGroupItem = 6;
    const QString& number() const { return m_number; }
    int nameMaxLength() const { return m_nameMax; }
    // The number box takes what is typed or pasted whole: a number longer than the handset's
    // 40 characters is refused on OK with its message, never cut by the box.
    int numberMaxLength() const { return kNumberBoxMax; }
    static constexpr int kNumberBoxMax = 32767;
    bool simLayout() const { return m_simLayout; }
    bool nextIsOk() const { return m_storage == ItemSim; }  // Nstep shows OK, else Next

    // Init_Form: handset storage, default group, number box hidden.
    void initForm();
    // Combo1 set to item (by the user or the program): the storage switch.
    void selectStorage(int item);
    void selectGroup(int item) { m_group = item; }
    // The record's group field when it is a group byte none of the six: kept and chosen; any
    // other field drops a kept one.
    void keepGroup(const QString& groupField);
    // Text1_Change: the name as typed (the box takes at most 40 characters). A name longer than
    // the chosen storage holds is not cut here: Next/OK says so and asks first.
    void setName(const QString& text);
    // Text2_KeyPress and Text2_Change of the number box. A number that breaks the placement
    // rules of "+", "w" and "p" gets the rule's message and is kept as typed.
    void numberKeyPress(int keyAscii);
    void setNumber(const QString& text);

    Next nstepClick();
    void reset() { *this = FrmEditModel(m_second); }
    // CancelBn_Click: nothing is written.
    void cancelClick();

private:
    void handsetLayout();
    void simLayoutOn();
    void prefillNumberFromRow();
    void placeNumber(const QString& text);
    Next writeSimEntry();
    Next changeSimEntry(int row);
    Next moveToSim(int row);
    bool numberAcceptable();
    bool nameAcceptable();

    FrmEditModel& operator=(const FrmEditModel& other) {
        m_storage = other.m_storage;
        m_name = other.m_name;
        m_group = other.m_group;
        m_keptGroup = other.m_keptGroup;
        m_number = other.m_number;
        m_nameMax = other.m_nameMax;
        m_simLayout = other.m_simLayout;
        return *this;
    }

    FrmEdit2Model& m_second;
    int m_storage = ItemHandset;
    QString m_name;
    int m_group = 0;
    QString m_keptGroup;
    QString m_number;
    int m_nameMax = 40;
    bool m_simLayout = false;
};

}  // namespace corvane

namespace corvane {

// The editor's two steps as the program keeps them: created at first use, kept between uses
// (their contents stay until Init_Form), driven with or without their windows.
FrmEditModel& frmEditModel();
FrmEdit2Model& frmEdit2Model();
// Both steps, the shared flags and a pending write back to their state at start-up.
void resetRecordEditors();

}  // namespace corvane
