/*
 * Runs the record editor as two modal steps whose widgets only mirror two shared models. User
 * events change a model, and refresh() copies that model's state back into the widgets, so
 * corrections the model makes show up at once. Each window is built at first use and then reused,
 * which is why the opening calls set titles, captions and record fields again. The first step
 * hides before the second one runs, and the second takes the name and group word from the first
 * step's model when OK is pressed.
 */
#include "phonebook/RecordEditorWindows.h"

#include "phonebook/FrmEdit2Model.h"
#include "phonebook/FrmEditModel.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Milliseconds between ticks while a line is being edited; FrmEdit2::refresh() starts and stops
// the timer.
constexpr int kBlinkMs = 300;

QString editTitle() { return tr2(QStringLiteral("编辑电话记录"), QStringLiteral("Edit call list")); }
QString newTitle() { return tr2(QStringLiteral("新建电话记录"), QStringLiteral("New call list")); }

// QLineEdit::setText() moves the cursor to the end and clears the undo history. refresh() runs
// after each typed character, so equal text is left alone; otherwise typing in the middle of a
// name would throw the cursor to the end.
void setTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Reached through the list control, so the answer is null when that control is not there.
QWidget* mainWindow() {
    QWidget* list = mainWindowControl(QStringLiteral("ListView1"));
    return list ? list->window() : nullptr;
}

// The main window owns the dialog as its Qt parent. QPointer turns null when the dialog is
// destroyed, so the next use builds a new one instead of using a dead pointer.
QPointer<FrmEdit>& frmEditWindow() {
    static QPointer<FrmEdit> window;
    return window;
}

QPointer<FrmEdit2>& frmEdit2Window() {
    static QPointer<FrmEdit2> window;
    return window;
}

// The window of the first step, created (and reset by Init_Form) at its first use; null
// without a main window.
FrmEdit* firstStep() {
    QPointer<FrmEdit>& w = frmEditWindow();
    if (!w) {
        QWidget* parent = mainWindow();
        if (!parent) return nullptr;
        // The reset comes before the window is built, because the constructor ends in
        // applyLanguage() and refresh(), which already read the model.
        frmEditModel().initForm();
        w = new FrmEdit(parent);
    }
    return w;
}

// Unlike firstStep(), leaves its model alone: openNewRecordEditorWindow() fills that model before
// this window may exist.
FrmEdit2* secondStep() {
    QPointer<FrmEdit2>& w = frmEdit2Window();
    if (!w) {
        QWidget* parent = mainWindow();
        if (!parent) return nullptr;
        w = new FrmEdit2(parent);
    }
    return w;
}

// Backspace is 8 whatever text the event carries. Keys without text, such as the arrows, give 0,
// which the event filters do not pass on. Otherwise it is the first UTF-16 unit: "5" gives 53, and
// a Chinese character gives a value far above the ASCII range.
int keyAscii(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace) return 8;
    const QString text = key->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

// exec() blocks until the dialog is hidden or closed, so callers go on only when the second step
// is over.
void showSecondStep(const QString& title) {
    FrmEdit2* w = secondStep();
    if (!w) return;
    w->setWindowTitle(title);
    w->applyLanguage();
    w->refresh();
    w->exec();
}

// With shown false the widgets are still brought up to date, but no modal loop starts and the
// caller goes on at once.
void runFirstStep(FrmEdit* w, bool shown) {
    if (!w) return;
    w->refresh();
    if (shown) w->exec();
}

}  // namespace

FrmEdit::FrmEdit(QWidget* parent) : QDialog(parent), m_model(frmEditModel()) {
    setObjectName(QStringLiteral("FrmEdit"));
    setWindowTitle(newTitle());
    auto* grid = new QGridLayout(this);
    m_label1 = new QLabel(QStringLiteral("存储位置"), this);
    m_label2 = new QLabel(QStringLiteral("联系人"), this);
    m_label3 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_nstep = button(this, "Nstep");
    m_cancel = button(this, "CancelBn");
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_combo1, 0, 1);
    grid->addWidget(m_label2, 1, 0);
    grid->addWidget(m_text1, 1, 1);
    grid->addWidget(m_label3, 2, 0);
    grid->addWidget(m_combo2, 2, 1);
    grid->addWidget(m_text2, 2, 1);  // the SIM number takes the group's place
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_nstep);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // QLineEdit has no signal for a key press or for gaining focus, so eventFilter() picks these
    // out of the boxes' event stream.
    m_text1->installEventFilter(this);
    m_text2->installEventFilter(this);

    // activated and textEdited are sent for user actions only, not for setCurrentIndex() or
    // setText(), so refresh() cannot set off these handlers again.
    connect(m_combo1, &QComboBox::activated, this, &FrmEdit::Combo1_Click);
    connect(m_combo2, &QComboBox::activated, this, &FrmEdit::Combo2_Click);
    connect(m_text1, &QLineEdit::textEdited, this, &FrmEdit::Text1_Change);
    connect(m_text2, &QLineEdit::textEdited, this, &FrmEdit::Text2_Change);
    connect(m_nstep, &QPushButton::clicked, this, [this] { Nstep_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, &FrmEdit::CancelBn_Click);
    // Has to stay last: it ends in refresh(), which touches widgets created all through the
    // constructor.
    applyLanguage();
}

void FrmEdit::Combo1_Click(int item) {
    m_model.selectStorage(item);
    refresh();
}

// Needs no refresh: the combo box already shows the item the user picked.
void FrmEdit::Combo2_Click(int item) { m_model.selectGroup(item); }

void FrmEdit::Text1_Change(const QString& text) {
    m_model.setName(text);
    refresh();
}

// The flag sits in the state both steps share, so gaining focus clears what another box may have
// left there.
void FrmEdit::Text1_GotFocus() { recordEditor().hasDbcsChar = false; }

// Runs before the character reaches the box. The key is not swallowed, so the changed text still
// arrives through Text2_Change().
void FrmEdit::Text2_KeyPress(int keyAscii) { m_model.numberKeyPress(keyAscii); }

// When the model keeps something other than what was typed, refresh() writes the model's number
// back into the box.
void FrmEdit::Text2_Change(const QString& text) {
    m_model.setNumber(text);
    refresh();
}

// hide() ends a running exec() but does not pass through closeEvent(), so the itemSelected reset
// there is not part of this path.
void FrmEdit::CancelBn_Click() {
    m_model.cancelClick();
    hide();
}

// Only listens: the event goes on to the base class, and the box handles the key or focus change
// as usual.
bool FrmEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text1 && event->type() == QEvent::FocusIn) Text1_GotFocus();
    if (watched == m_text2 && event->type() == QEvent::KeyPress) {
        const int key = keyAscii(static_cast<QKeyEvent*>(event));
        if (key != 0) Text2_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmEdit::closeEvent(QCloseEvent* event) {
    appState().itemSelected = false;
    QDialog::closeEvent(event);
}

// Clearing the combo boxes loses their current items and any kept group entry; the closing
// refresh() restores both from the model.
void FrmEdit::applyLanguage() {
    const CaptionTable& c = captions();
    m_combo1->clear();
    m_combo1->addItems({c.CapHandset, c.CapSIMCard});
    m_combo2->clear();
    // The position in this list is the group code: openRecordEditorWindow() passes pbGroupCode()
    // results to the same selectGroup() that receives the clicked position, so the order must
    // match the codes.
    m_combo2->addItems({c.CapDefault, c.CapFamily, c.CapFriend, c.CapColleague, c.CapSociety, c.CapPrivate});
    m_label1->setText(tr2(QStringLiteral("存储位置"), QStringLiteral("Storage location")));
    m_label2->setText(tr2(QStringLiteral("联系人"), QStringLiteral("Recipient")));
    m_cancel->setText(tr2(QStringLiteral("取消"), QStringLiteral("Cancel")));
    refresh();
}

void FrmEdit::refresh() {
    const CaptionTable& c = captions();
    // Signals stay blocked until the function returns, so filling the widgets cannot feed back
    // into the model halfway through.
    const QSignalBlocker b1(m_combo1), b2(m_combo2), b3(m_text1), b4(m_text2);
    m_combo1->setCurrentIndex(m_model.storageItem());
    // The limit goes in before the text, because QLineEdit cuts new text to the current maximum; a
    // smaller limit left from before would shorten the name.
    m_text1->setMaxLength(m_model.nameMaxLength());
    setTextIfChanged(m_text1, m_model.name());
    // The seventh item is there only while the record's own group byte is none of the six.
    const QString kept = m_model.keptGroup();
    // A stale entry goes before a new one is added. With seven items and another kept word, the
    // count falls to six, which lets the next step append the new word; with the same word nothing
    // changes.
    if (m_combo2->count() > FrmEditModel::kKeptGroupItem &&
        (kept.isEmpty() || m_combo2->itemText(FrmEditModel::kKeptGroupItem) != kept))
        m_combo2->removeItem(FrmEditModel::kKeptGroupItem);
    if (!kept.isEmpty() && m_combo2->count() == FrmEditModel::kKeptGroupItem) m_combo2->addItem(kept);
    // Set after the seventh item was added or removed, so that the index refers to the final list.
    m_combo2->setCurrentIndex(m_model.groupItem());
    m_text2->setMaxLength(m_model.numberMaxLength());
    setTextIfChanged(m_text2, m_model.number());
    m_combo2->setVisible(!m_model.simLayout());
    m_text2->setVisible(m_model.simLayout());
    m_label3->setText(m_model.simLayout() ? c.CapPhone : c.CapGroup);
    m_nstep->setText(m_model.nextIsOk() ? tr2(QStringLiteral("确定"), QStringLiteral("OK"))
                                        : tr2(QStringLiteral("下一步"), QStringLiteral("Next")));
}

// The model decides where the click leads. refresh() comes first because Stay leaves the window
// open and it must show what the click changed. The second step's exec() runs inside this call, so
// an exec() of the first step returns only after the second step has ended too.
void FrmEdit::Nstep_Click() {
    const FrmEditModel::Next next = m_model.nstepClick();
    refresh();
    switch (next) {
        case FrmEditModel::Next::Stay: return;
        case FrmEditModel::Next::Closed: hide(); return;
        case FrmEditModel::Next::SecondStepNew:
            hide();
            showSecondStep(newTitle());
            return;
        case FrmEditModel::Next::SecondStepEdit:
            hide();
            showSecondStep(editTitle());
            return;
    }
}

// Sets no window title: new and changed records share this window, and showSecondStep() names it
// at each opening.
FrmEdit2::FrmEdit2(QWidget* parent) : QDialog(parent), m_model(frmEdit2Model()) {
    setObjectName(QStringLiteral("FrmEdit2"));
    auto* layout = new QVBoxLayout(this);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_add = button(this, "AddBn");
    m_delete = button(this, "DeleteBn");
    m_edit = button(this, "EditBn");
    m_setDefault = button(this, "SetDefaulBn");
    m_ok = button(this, "OKBn");
    m_cancel = button(this, "CancelBn");
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(kBlinkMs);
    layout->addWidget(m_label1);
    layout->addWidget(m_combo1);
    layout->addWidget(m_label2);
    layout->addWidget(m_text1);
    layout->addWidget(m_list1);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_edit, m_setDefault}) row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_ok);
    row2->addWidget(m_cancel);
    layout->addLayout(row1);
    layout->addLayout(row2);
    m_text1->installEventFilter(this);

    connect(m_combo1, &QComboBox::activated, this, &FrmEdit2::Combo1_Click);
    connect(m_text1, &QLineEdit::textEdited, this, &FrmEdit2::Text1_Change);
    // The signal brings the item, while the model works with row numbers.
    connect(m_list1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(m_list1->row(item)); });
    connect(m_add, &QPushButton::clicked, this, &FrmEdit2::AddBn_Click);
    connect(m_delete, &QPushButton::clicked, this, &FrmEdit2::DeleteBn_Click);
    connect(m_edit, &QPushButton::clicked, this, &FrmEdit2::EditBn_Click);
    connect(m_setDefault, &QPushButton::clicked, this, &FrmEdit2::SetDefaulBn_Click);
    connect(m_ok, &QPushButton::clicked, this, [this] { OKBn_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, &FrmEdit2::CancelBn_Click);
    connect(m_timer1, &QTimer::timeout, this, &FrmEdit2::Timer1_Timer);
    applyLanguage();
}

void FrmEdit2::Combo1_Click(int item) {
    m_model.selectCategory(item);
    refresh();
}

void FrmEdit2::Text1_Change(const QString& text) {
    m_model.setValue(text);
    refresh();
}

void FrmEdit2::Text1_KeyPress(int keyAscii) { m_model.valueKeyPress(keyAscii); }

void FrmEdit2::List1_Click(int row) {
    m_model.clickLine(row);
    refresh();
}

void FrmEdit2::AddBn_Click() {
    m_model.addClick();
    refresh();
}

void FrmEdit2::DeleteBn_Click() {
    m_model.deleteClick();
    refresh();
}

// One button both starts and completes a modification. The model's editing() tells which state
// follows, and refresh() changes captions, enabled buttons and the timer to suit.
void FrmEdit2::EditBn_Click() {
    m_model.editClick();
    refresh();
}

void FrmEdit2::SetDefaulBn_Click() {
    m_model.setDefaultClick();
    refresh();
}

// The same button restores the line during a modification and cancels otherwise; the window goes
// only when the model answers true.
void FrmEdit2::CancelBn_Click() {
    if (m_model.cancelClick()) hide();
    refresh();
}

void FrmEdit2::Timer1_Timer() {
    m_model.timerTick();
    refresh();
}

bool FrmEdit2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const int key = keyAscii(static_cast<QKeyEvent*>(event));
        if (key != 0) Text1_KeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmEdit2::closeEvent(QCloseEvent* event) {
    appState().itemSelected = false;
    // Asks for the existing window rather than calling firstStep(), so closing cannot create a
    // first step.
    if (FrmEdit* first = frmEditWindow()) first->hide();
    QDialog::closeEvent(event);
}

// The edit and cancel captions and the hint are not set here, since their wording depends on
// whether a line is being edited; refresh() chooses them.
void FrmEdit2::applyLanguage() {
    m_combo1->clear();
    for (const EditCategory& c : FrmEdit2Model::categories()) m_combo1->addItem(c.word);
    m_label1->setText(tr2(QStringLiteral("选择信息类别"), QStringLiteral("Select info category")));
    m_add->setText(tr2(QStringLiteral("添加"), QStringLiteral("Add")));
    m_delete->setText(tr2(QStringLiteral("删除"), QStringLiteral("Delete")));
    m_setDefault->setText(tr2(QStringLiteral("设为默认"), QStringLiteral("Set default")));
    m_ok->setText(tr2(QStringLiteral("确认"), QStringLiteral("OK")));
    refresh();
}

void FrmEdit2::refresh() {
    const QSignalBlocker b1(m_combo1), b2(m_text1), b3(m_list1);
    const bool editing = m_model.editing();
    m_combo1->setCurrentIndex(m_model.categoryItem());
    m_text1->setMaxLength(m_model.boxMaxLength());
    setTextIfChanged(m_text1, m_model.value());
    // The list is refilled only when it differs from the model, since refresh() also runs on each
    // timer tick and clearing would disturb the selection and scrolling. The counts are compared
    // first, which keeps the lines()[i] access below in range.
    if (m_list1->count() != m_model.lines().size() ||
        [&] {
            for (int i = 0; i < m_list1->count(); ++i)
                if (m_list1->item(i)->text() != m_model.lines()[i]) return true;
            return false;
        }()) {
        m_list1->clear();
        m_list1->addItems(m_model.lines());
    }
    // Follows the refill, because clearing the list drops its current row.
    m_list1->setCurrentRow(m_model.selectedLine());
    const QString hint = editing ? tr2(QStringLiteral("请在修改完成后按修改完成按钮"),
                                       QStringLiteral("Please press modify completion button after modify is completed."))
                                 : tr2(QStringLiteral("请在下面的编辑框内输入信息"),
                                       QStringLiteral("Please enter info in the following edit box"));
    // The label is emptied, not hidden, in the off phase, so it keeps its place in the layout.
    m_label2->setText(m_model.hintShown() ? hint : QString());
    m_edit->setText(editing ? tr2(QStringLiteral("修改完成"), QStringLiteral("Complete"))
                            : tr2(QStringLiteral("编辑"), QStringLiteral("Edit")));
    m_cancel->setText(editing ? tr2(QStringLiteral("恢复原状"), QStringLiteral("Restore"))
                              : tr2(QStringLiteral("取消"), QStringLiteral("Cancel")));
    // No line may be added or deleted and the record not written while a line is half changed.
    for (QPushButton* b : {m_add, m_delete, m_ok}) b->setEnabled(!editing);
    m_setDefault->setEnabled(m_model.setDefaultEnabled());
    // start() on a running timer begins its interval again, so without the isActive() test quick
    // typing would keep putting off the tick.
    if (editing && !m_timer1->isActive()) m_timer1->start();
    if (!editing) m_timer1->stop();
}

// The record is split over two models: name and group word from the first step, lines from this
// one. When okClick() answers false the window stays open with the input intact.
void FrmEdit2::OKBn_Click() {
    const FrmEditModel& first = frmEditModel();
    if (m_model.okClick(first.name(), first.groupWord())) hide();
    refresh();
}

void openNewRecordEditorWindow() {
    // Comes before the clearing below because it may reset the first model. An existing window
    // brings no reset, so name, number and the second step's lines are emptied explicitly, or an
    // earlier record's would remain.
    FrmEdit* w = firstStep();
    FrmEditModel& model = frmEditModel();
    model.setName(QString());
    model.setNumber(QString());
    frmEdit2Model().setValue(QString());
    frmEdit2Model().setLines({});
    if (!w) return;
    w->setWindowTitle(newTitle());
    w->applyLanguage();
    runFirstStep(w, true);
}

void openRecordEditorWindow(int row, bool sim) {
    const std::vector<PbListRow>& rows = phonebook().list1;
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const PbListRow r = rows[static_cast<size_t>(row)];
    FrmEdit* w = firstStep();
    FrmEditModel& model = frmEditModel();
    // firstStep() resets the model only when it creates the window; a handset row needs the reset
    // on each opening.
    if (r.isHandset()) model.initForm();
    if (w) {
        w->setWindowTitle(editTitle());
        w->applyLanguage();
    }
    if (sim) {
        model.selectStorage(FrmEditModel::ItemSim);
        // Clears the kept group word, which an earlier handset record may have left.
        model.keepGroup(QString());
        model.setName(r.name);
        model.setNumber(firstItemValue(r.info));
    } else {
        model.selectStorage(FrmEditModel::ItemHandset);
        model.setName(r.name);
        const int group = pbGroupCode(r.group);
        // Code 0 stands for the default group but also comes back for an unknown word, so it is
        // selected only when the row really says CapDefault. The raw word goes to keepGroup() in
        // either case.
        if (group != 0 || r.group == captions().CapDefault) model.selectGroup(group);
        model.keepGroup(r.group);
    }
    const AppState& s = appState();
    // Hidden only when a phonebook write is running and was not started from the toolbar;
    // pbWriting with fromToolbar set still shows the window.
    const bool shown = !(phonebook().pbWriting && !s.fromToolbar);
    runFirstStep(w, shown && w);
    // Reached after a shown window has closed. The state is held by reference, so the flags are
    // read as they are now, not as they were at opening.
    if (s.batchMode && !s.fromToolbar) {
        if (w) w->Nstep_Click();
        else frmEditModel().nstepClick();
    }
}

// Looks only at an existing window and creates none. Hiding it also ends the exec() in
// showSecondStep().
void hideSecondStepWindow() {
    if (FrmEdit2* w = frmEdit2Window()) w->hide();
}

}  // namespace corvane
