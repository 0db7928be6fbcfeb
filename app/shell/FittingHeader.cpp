#include "shell/FittingHeader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>

#include <algorithm>

namespace corvane {

FittingHeaderView::FittingHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int FittingHeaderView::titleRoom(int logicalIndex) const {
    return sectionSize(logicalIndex) - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

QFont FittingHeaderView::sectionFont(int logicalIndex) const {
    QFont f = font();
    if (!model()) return f;
    const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const int room = titleRoom(logicalIndex);
    if (title.isEmpty() || room <= 0 || f.pointSizeF() <= 0) return f;
    for (double size = f.pointSizeF(); QFontMetrics(f).horizontalAdvance(title) > room && size > kMinimumTitlePointSize;) {
        size = std::max(kMinimumTitlePointSize, size - 0.5);
        f.setPointSizeF(size);
    }
    return f;
}

void FittingHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->setFont(sectionFont(logicalIndex));
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

void FittingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->fontMetrics = QFontMetrics(sectionFont(logicalIndex));
}

void useFittingHeader(QTreeView* list) {
    if (qobject_cast<FittingHeaderView*>(list->header())) return;
    list->setHeader(new FittingHeaderView(list));
}

}  // namespace corvane
