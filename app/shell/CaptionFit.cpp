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
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;  // "&&" shows one "&"
        shown += caption[i];
    }
    return shown;
}

namespace {

int textWidth(const QWidget* control, const QString& text) {
    return QFontMetrics(control->font()).horizontalAdvance(shownCaption(text));
}

// What a check box or radio button needs beside its text: the indicator and its spacing.
int indicatorWidth(const QAbstractButton* button, bool radio) {
    const QStyle* style = button->style();
    const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    return indicator + spacing;
}

}  // namespace

int captionWidthNeeded(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) return 0;
        const int frame = label->frameWidth() * 2 + label->margin() * 2 + std::max(0, label->indent());
        return textWidth(label, label->text()) + frame;
    }
    if (auto* check = qobject_cast<const QCheckBox*>(control)) {
        if (check->text().isEmpty()) return 0;
        return indicatorWidth(check, false) + textWidth(check, check->text());
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(control)) {
        if (radio->text().isEmpty()) return 0;
        return indicatorWidth(radio, true) + textWidth(radio, radio->text());
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty()) return 0;
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return textWidth(button, button->text()) + 2 * (margin + frame);
    }
    return 0;
}

QFont fittedFont(QFont base, const std::function<int(const QFont&)>& widthIn, int room) {
    if (widthIn(base) <= room) return base;
    base.setStretch(QFont::Condensed);
    while (widthIn(base) > room && base.pointSizeF() > kMinimumCaptionPointSize)
        base.setPointSizeF(std::max(kMinimumCaptionPointSize, base.pointSizeF() - 0.5));
    return base;
}

bool fitCaption(QWidget* control) {
    if (captionWidthNeeded(control) <= control->width()) return true;
    const QFont original = control->font();
    const QFont fitted = fittedFont(original, [control](const QFont& f) {
        control->setFont(f);
        return captionWidthNeeded(control);
    }, control->width());
    control->setFont(fitted);
    return captionWidthNeeded(control) <= control->width();
}

}  // namespace corvane
