#pragma once
// Start-up helpers: the date text and the choice of the intro picture.

#include <QDateTime>
#include <QString>

class QWidget;

namespace kelvor {

// The local date and time in the fixed layout "Wed Dec 19 09:05:00 2001": the
// weekday in three letters, the month in three English letters, the day of
// the month right-aligned in two characters, the time and the year.
QString DateTimeText(const QDateTime& when);

enum class IntroKind {
    Box,  // the intro box "IntroBox"
    Face, // the picture "Zzface", from 19 to 28 December
};
IntroKind IntroFor(const QDateTime& when);
// Reference name of the intro shown for this kind.
QString IntroName(IntroKind kind);

// Builds the intro widget (the form "IntroBox", or the picture "Zzface" drawn
// twice its size) as a child of `parent`, centred on it; not yet shown.
QWidget* MakeIntroWidget(IntroKind kind, QWidget* parent);

} // namespace kelvor
