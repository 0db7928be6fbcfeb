/*
 * Measures a caption in its control's current font and shrinks that font until the text fits the
 * fixed width. fitCaption drives the work: it asks captionWidthNeeded whether anything must
 * change, then lets fittedFont try fonts through a callback that sets each one on the control and
 * measures again. Widths are taken from the caption as shown, so mnemonic marks don't count.
 */
#include "shell/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace corvane {

QString shownCaption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A mark that ends the caption has no letter to underline and is kept: "A&&B&" shows as
        // "A&B&".
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;  // "&&" shows one "&"
        shown += caption[i];
    }
    return shown;
}

namespace {

int textWidth(const QWidget* control, const QString& text) {
    return QFontMetrics(control->font()).horizontalAdvance(shownCaption(text));
}

// The width the style leaves for the text of a button or box: the control's width less its
// frame and margins, or less a box's indicator and its spacing.
int textRoom(const QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(contents, &option, button).width();
}

}  // namespace

int captionWidthNeeded(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        // 0 fits any width, so fitCaption leaves empty, wrapping and rich-text labels alone.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) return 0;
        const int frame = label->frameWidth() * 2 + label->margin() * 2 + std::max(0, label->indent());
        return textWidth(label, label->text()) + frame;
    }
    // For a button 80 wide with 64 left for text, a caption of 70 needs 80 - 64 + 70 = 86, so it
    // doesn't fit.
    auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || button->text().isEmpty()) return 0;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(button)) return 0;
    // What the control needs beyond its text room, plus the text.
    return button->width() - textRoom(button, contents) + textWidth(button, button->text());
}

QFont fittedFont(QFont base, const std::function<int(const QFont&)>& widthIn, int room) {
    if (widthIn(base) <= room) return base;
    base.setStretch(QFont::Condensed);
    // Goes down half a point at a time, with the last step cut to the minimum: 6.8 becomes 6.5,
    // not 6.3. A font sized in pixels reports a point size of -1, so it is only condensed.
    while (widthIn(base) > room && base.pointSizeF() > kMinimumCaptionPointSize)
        base.setPointSizeF(std::max(kMinimumCaptionPointSize, base.pointSizeF() - 0.5));
    return base;
}

bool fitCaption(QWidget* control) {
    if (captionWidthNeeded(control) <= control->width()) return true;
    const QFont fitted = fittedFont(control->font(), [control](const QFont& f) {
        control->setFont(f);
        return captionWidthNeeded(control);
    }, control->width());
    control->setFont(fitted);
    return captionWidthNeeded(control) <= control->width();
}

}  // namespace corvane
