// FittingHeader.h - the column titles of the program's lists: a title wider than its column
// (whose width the page fixes as a share of the list) is drawn in a smaller size of the
// list's font (fittedFont, CaptionFit.h), so it is shown whole instead of cut.
#pragma once

#include <QHeaderView>

class QTreeView;

namespace corvane {

class FittingHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    explicit FittingHeaderView(QWidget* parent = nullptr);

    // The font the title of the column is drawn in, and the width it has for its text (the
    // part of the column shown while the list is not scrolled sideways).
    QFont sectionFont(int logicalIndex) const;
    int titleRoom(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

// Gives list fitting column titles (keeping its columns and titles).
void useFittingHeader(QTreeView* list);

}  // namespace corvane
