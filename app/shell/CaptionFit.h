// CaptionFit.h - captions that fit their controls. A control whose size the layout fixes keeps
// it; when its caption is wider than the room the control gives it, the caption is shown in a
// smaller size of the control's font, down to a readable minimum.
#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace corvane {

// The smallest point size a caption is shrunk to.
inline constexpr double kMinimumCaptionPointSize = 6.5;

// The font base, or a narrower face of it, or then smaller sizes down to the minimum, for a
// text whose width in a font is widthIn(font): the first one in which it takes no more than
// room (the last one tried when none does).
QFont fittedFont(QFont base, const std::function<int(const QFont&)>& widthIn, int room);

// The width a control needs to show its caption whole in its current font, and the width it
// has for it (both 0 for a control without a text caption). Labels, buttons and check boxes.
int captionWidthNeeded(const QWidget* control);

// Shrinks the control's font (never below the minimum) until its caption fits its width;
// answers whether it fits.
bool fitCaption(QWidget* control);

// The caption as shown: mnemonic marks ("&") taken out.
QString shownCaption(const QString& caption);

}  // namespace corvane
