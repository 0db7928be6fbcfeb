/*
 * Draws each column title in a font fitted to the room its column has on screen. titleRoom
 * measures that room, sectionFont fits the font to it, and both painting and the style option take
 * their font from sectionFont, so they agree. Nothing is cached, so a new width or title counts at
 * the next paint.
 */
#include "shell/FittingHeader.h"

#include "shell/CaptionFit.h"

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
    // The part of the column the list shows before it is scrolled: the pages' shares of the
    // list's width add up to more than its inside when a scroll bar takes its share.
    const int start = sectionPosition(logicalIndex);
    // In a view 200 wide, a column starting at 150 and 80 wide ends at 200, leaving 50 less both
    // margins. A column starting past the edge gives a negative room.
    const int end = std::min(start + sectionSize(logicalIndex), viewport()->width());
    return end - start - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

QFont FittingHeaderView::sectionFont(int logicalIndex) const {
    const QFont f = font();
    if (!model()) return f;
    const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const int room = titleRoom(logicalIndex);
    // pointSizeF is -1 for a font sized in pixels; such a font is used unchanged.
    if (title.isEmpty() || room <= 0 || f.pointSizeF() <= 0) return f;
    return fittedFont(f, [&title](const QFont& font) { return QFontMetrics(font).horizontalAdvance(title); }, room);
}

void FittingHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->setFont(sectionFont(logicalIndex));
    QHeaderView::paintSection(painter, rect, logicalIndex);
}

void FittingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Set after the base call so that these metrics are the ones that stay.
    option->fontMetrics = QFontMetrics(sectionFont(logicalIndex));
}

void useFittingHeader(QTreeView* list) {
    if (qobject_cast<FittingHeaderView*>(list->header())) return;
    // setHeader deletes the tree's previous header, so pointers to it and settings made on it are
    // lost.
    list->setHeader(new FittingHeaderView(list));
}

}  // namespace corvane
