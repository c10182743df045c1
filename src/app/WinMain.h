#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// The program: application object, visual style, title, the long-lived windows, the message loop
// and the display of an exception that escapes. Returns 0.
int WinMain(int argc, char** argv);

// The command line: "--reveal-all" sets RevealAllObjects, "--seed N" fixes the play generator
// (else it is seeded from the clock); the rest lands in StartupArguments (its first entry is the
// file to open).
void ParseStartupArguments(const QStringList& arguments);

// Creates the main window and the 34 further windows that live for the whole run, in their fixed
// order (the first is the main window; the others are hidden). Answers them in that order.
std::vector<QWidget*> CreateProgramWindows();
