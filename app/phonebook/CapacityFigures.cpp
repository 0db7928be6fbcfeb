/*
 * Turns a store's capacity and used count into display texts and bar numbers; a capacity of 0 or
 * less keeps the default bar maximum and an empty percentage.
 */
#include "phonebook/CapacityFigures.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <QLocale>
#include <algorithm>

namespace corvane {

QString capacityPercent(int capacity, int used) {
    if (capacity <= 0) return QString();
    const int shown = std::clamp(used, 0, capacity);
    // The 100.0 forces floating-point division: 30 of 250 gives 12.0.
    return QLocale::system().toString(100.0 * shown / capacity, 'f', 1) + QLatin1Char('%');
}

CapacityFigures capacityFigures(int capacity, int used) {
    CapacityFigures f;
    f.allText = tr2(QStringLiteral("全部 :"), QStringLiteral("All:")) + QString::number(capacity);
    f.usedText = tr2(QStringLiteral("已使用 :"), captions().CapUsed + QStringLiteral(" :")) +
                 QString::number(used);
    if (capacity > 0) {
        f.barMaximum = capacity;
        f.percentText = capacityPercent(capacity, used);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    f.barValue = std::clamp(used, 0, std::max(capacity, 0));
    return f;
}

}  // namespace corvane
