/*
 * Builds the capacity dialog and fills it from counters the program already holds. The constructor
 * lays out labels and bars under fixed object names, and the other methods find them again by
 * those names. Init_Form sets the captions, asks capacityView for the current page's figures and
 * hands each store to showStore. It has to run before exec, or the design texts and empty bars
 * stay on screen.
 */
#include "phonebook/CapabilityWindow.h"

#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace corvane {

// The current page picks the counters: on the phonebook page the totals come from AppState but the
// used counts from PhonebookState, while the SMS page takes both from AppState. On another page
// valid stays false.
CapacityView capacityView() {
    const AppState& s = appState();
    CapacityView v;
    if (s.curPage == PagePhonebook) {
        v.sim = capacityFigures(s.simPbTotal, phonebook().simPbUsed);
        v.handset = capacityFigures(s.handsetPbTotal, phonebook().handsetPbUsed);
        v.valid = true;
    } else if (s.curPage == PageSms) {
        v.sim = capacityFigures(s.simSmsTotal, s.simSmsUsed);
        v.handset = capacityFigures(s.handsetSmsTotal, s.handsetSmsUsed);
        v.valid = true;
    }
    return v;
}

capability::capability(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("capability"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* grid = new QGridLayout(this);
    auto addLabel = [this, grid](const char* name, const char* design, int row, int column) {
        auto* l = new QLabel(QString::fromUtf8(design), this);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, column);
    };
    auto addBar = [this, grid](const char* name, int row) {
        auto* b = new QProgressBar(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setTextVisible(false);
        b->setRange(0, 100);
        b->setValue(0);
        // The bar spans columns 0 and 1, which leaves column 2 of its row for the percentage
        // label.
        grid->addWidget(b, row, 0, 1, 2);
    };
    // Control numbers do not follow the layout: the SIM block is Label1, 2, 3, 7 with
    // ProgressBar2, the handset block Label6, 5, 4, 8 with ProgressBar1.
    addLabel("Label1", "SIM卡", 0, 0);
    addLabel("Label2", "全部 :", 1, 0);
    addLabel("Label3", "已使用 :", 1, 1);
    addBar("ProgressBar2", 2);
    addLabel("Label7", "", 2, 2);
    addLabel("Label6", "手机", 3, 0);
    addLabel("Label5", "全部 :", 4, 0);
    addLabel("Label4", "已使用 :", 4, 1);
    addBar("ProgressBar1", 5);
    addLabel("Label8", "", 5, 2);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    grid->addWidget(ok, 6, 2);
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setWindowTitle(QStringLiteral("容量查询"));
}

QLabel* capability::label(const char* name) const { return findChild<QLabel*>(QString::fromLatin1(name)); }

QString capability::text(const char* control) const {
    if (QLabel* l = label(control)) return l->text();
    if (auto* b = findChild<QPushButton*>(QString::fromLatin1(control))) return b->text();
    return QString();
}

int capability::barMaximum(const char* bar) const {
    auto* b = findChild<QProgressBar*>(QString::fromLatin1(bar));
    // -1 marks an unknown bar name; the bars here start at 0, so it cannot be a real maximum.
    return b ? b->maximum() : -1;
}

int capability::barValue(const char* bar) const {
    auto* b = findChild<QProgressBar*>(QString::fromLatin1(bar));
    return b ? b->value() : -1;
}

// The names must be ones the constructor gave out, because the controls found are used without a
// null check.
void capability::showStore(const CapacityFigures& f, const char* all, const char* used, const char* bar,
                           const char* percent) {
    label(all)->setText(f.allText);
    label(used)->setText(f.usedText);
    auto* b = findChild<QProgressBar*>(QString::fromLatin1(bar));
    b->setMinimum(0);
    // The maximum goes in before the value: QProgressBar ignores a value outside its range, so 180
    // of 250 would be lost against the initial 0 to 100.
    b->setMaximum(f.barMaximum);
    b->setValue(f.barValue);
    label(percent)->setText(f.percentText);
}

void capability::Init_Form() {
    const bool english = appState().uiLanguage == 1;
    setWindowTitle(english ? QStringLiteral("Capacity") : QStringLiteral("容量查询"));
    label("Label1")->setText(english ? QStringLiteral("Sim card") : QStringLiteral("SIM卡"));
    label("Label6")->setText(english ? QStringLiteral("Handset") : QStringLiteral("手机"));
    findChild<QPushButton*>(QStringLiteral("Command1"))->setText(english ? QStringLiteral("OK") : QStringLiteral("确定"));
    const CapacityView v = capacityView();
    // Without stores the captions are already translated, but the figures keep their design state.
    if (!v.valid) return;
    showStore(v.sim, "Label2", "Label3", "ProgressBar2", "Label7");
    showStore(v.handset, "Label5", "Label4", "ProgressBar1", "Label8");
}

void showCapabilityWindow() {
    capability window(mainWindowControl(QStringLiteral("ListView1")) ? mainWindowControl(QStringLiteral("ListView1"))->window() : nullptr);
    window.Init_Form();
    // Blocks until the dialog is hidden, which Command1_Click does; the window can therefore live
    // on the stack.
    window.exec();
}

}  // namespace corvane
