/*
 * Looks up the main window's widgets by object name on every call and keeps no pointer to them. A
 * control that is missing or, for label and bar, of another type makes a setter do nothing.
 */
#include "outlook/OutlookMainView.h"

#include "shell/ShellServices.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace corvane::mainview {

namespace {
QProgressBar* bar() { return qobject_cast<QProgressBar*>(mainWindowControl(QStringLiteral("ProgressBar1"))); }
}  // namespace

void setLabel(const QString& text, bool visible) {
    if (auto* label = qobject_cast<QLabel*>(mainWindowControl(QStringLiteral("Label1")))) {
        label->setText(text);
        label->setVisible(visible);
    }
}

void setBar(int min, int max, int value, bool visible) {
    if (QProgressBar* b = bar()) {
        // The range goes first, since QProgressBar ignores a value outside its current range.
        b->setRange(min, max);
        b->setValue(value);
        b->setVisible(visible);
    }
}

void setBarValue(int value) {
    if (QProgressBar* b = bar()) b->setValue(value);
}

// Without a bar both readings are 0, so a caller's test of value below maximum fails.
int barValue() { return bar() ? bar()->value() : 0; }
int barMax() { return bar() ? bar()->maximum() : 0; }

void showList(int which, bool visible) {
    if (QWidget* list = mainWindowControl(which == 1 ? QStringLiteral("ListView1") : QStringLiteral("ListView2")))
        list->setVisible(visible);
}

}  // namespace corvane::mainview
