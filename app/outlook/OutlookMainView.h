// OutlookMainView.h - the main window's own notice label, progress bar and two lists, as the
// contact sync shows its progress in them. Each call does nothing without a main window.
#pragma once

#include <QString>

namespace corvane::mainview {

void setLabel(const QString& text, bool visible);
void setBar(int min, int max, int value, bool visible);
void setBarValue(int value);
int barValue();
int barMax();
void showList(int which, bool visible);  // 1 ListView1, 2 ListView2

}  // namespace corvane::mainview
