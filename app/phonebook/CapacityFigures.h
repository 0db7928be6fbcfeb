// CapacityFigures.h - what the capacity window shows for one store (SIM card or handset).
#pragma once

#include <QString>

namespace corvane {

struct CapacityFigures {
    QString allText;      // "全部 :250" / "All:250"
    QString usedText;     // "已使用 :30" / "Used :30"
    QString percentText;  // "12.0%"; empty when the capacity is 0
    int barMaximum = 1;   // the capacity; 1 when it is 0, so the bar is drawn empty, not busy
    int barValue = 0;     // entries in use, never beyond the capacity
};

// The figures of a store with capacity entries of which used are taken. The counters are the
// program's own and may run past the capacity between reads: the numbers are shown as they
// are, the bar and the percentage stop at full.
CapacityFigures capacityFigures(int capacity, int used);

// in-use / capacity as a percentage with one decimal and the system's decimal separator.
QString capacityPercent(int capacity, int used);

}  // namespace corvane
