// The start values of the program-wide state, and a few small routines used all over the program:
// sound playback, rounding, a check-list test and the comparison of line-of-sight end points.
#pragma once

#include <QString>

class QListWidget;

// Sets the program-wide defaults of every subsystem (called once by the main window's creation,
// after the folders; tests call it after the resets).
void InitGlobalDefaults();

// Plays a wave file: when `file` does not exist, ProgramFolder + "Sounds\" + its file name part is
// tried. mode 1 asynchronously, 2 synchronously, 3 asynchronously without stopping a sound that is
// playing; other modes play nothing. True when the sound started.
bool PlayProgramSound(const QString& file, int mode);

// The integer part of x plus 1 when the fractional part (with the sign of x) is at least t.
double RoundAtThreshold(double x, double t);
// RoundAtThreshold(x, 0.5) as an integer: 2.5 -> 3, 2.49 -> 2, -2.5 -> -2, -2.7 -> -2.
int RoundHalfUp(double x);

// True when any item of the check-list box is checked.
bool AnyItemChecked(const QListWidget* checkList);

// Two line-of-sight location references (valid flag, index, column, row) are equal when both are
// valid with equal indices, or both not valid with equal columns and rows.
template <typename Ref>
bool LosEndpointEquals(const Ref& a, const Ref& b)
{
    if (a.valid && b.valid) return a.index == b.index;
    if (!a.valid && !b.valid) return a.column == b.column && a.row == b.row;
    return false;
}
template <typename Ref>
bool LosEndpointDiffers(const Ref& a, const Ref& b)
{
    return !LosEndpointEquals(a, b);
}
