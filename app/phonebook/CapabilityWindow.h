// CapabilityWindow.h - the capacity window "capability": how full the SIM card and the
// handset memory are, from the program's own counters (nothing is asked of the handset).
#pragma once

#include "phonebook/CapacityFigures.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvane {

// What the window shows on the current page; valid is false on pages without stores.
struct CapacityView {
    bool valid = false;
    CapacityFigures sim;
    CapacityFigures handset;
};
CapacityView capacityView();

class capability final : public QDialog {
public:
    explicit capability(QWidget* parent = nullptr);

    // Captions in the UI language and the figures of the current page.
    void Init_Form();
    void Command1_Click() { hide(); }

    QString text(const char* control) const;
    int barMaximum(const char* bar) const;
    int barValue(const char* bar) const;

private:
    QLabel* label(const char* name) const;
    void showStore(const CapacityFigures& f, const char* all, const char* used, const char* bar,
                   const char* percent);
};

// Opens the window modally over the main window.
void showCapabilityWindow();

}  // namespace corvane
