// The hand-off files of the tile-map edition, in the program folder's "system" folder.
//
// "system\UM_Process.txt", written by the calling program before it starts this one: 0-ended 8-bit
// strings: client name, a second name (not used), the command "EDIT", "CREATE" or "BUILD" (exact
// case) and, after "BUILD" only, the tile-map source file to build from.
// "system\UM_Exit.txt", written when the tile composer finishes a hand-off: the result text (the
// built map's path, or "XCREATE"), a 0 byte, then 13 and a text-mode line break: ... 0 13 13 10.
#pragma once

#include <QByteArray>
#include <QString>

#include "state/View_state.h"

class QWidget;

// HandOffNone for anything but "EDIT", "CREATE" and "BUILD" (empty, other case, unknown).
HandOffCommand HandOffCommandCode(const QString& keyword);

// Reads the start-up hand-off file into HandOffClientName and HandOffBuildFile (both emptied
// first) and answers the command; HandOffNone when the file is missing.
HandOffCommand ReadProcessFile(QWidget* form = nullptr);

// Deletes the start-up hand-off file when it exists.
void DeleteProcessFile();

// The exit file's text for the tile-map source file last loaded or saved: "XCREATE" when that file
// does not exist, else its path with an upper-case ".QG3" extension replaced by ".QM3". The ".QM3"
// is named only when it exists and its last write in this run did not fail; else "XCREATE".
QString BuilderExitText(const QString& tessellarSourceFile);
// Tells the exit file how the last write of a built map went (the tile composer's WriteBuiltMap).
void NoteBuiltMapWrite(const QString& path, bool written);
// Forgets every noted failure (tests).
void ResetHandOffGlobals();
// The exit file's bytes for a text.
QByteArray BuilderExitBytes(const QString& text);

// Writes the exit hand-off file when BuilderHandOffCommand is not 0 (the tile composer passes
// TessellarSourceFileName). True when it was written.
bool WriteBuilderExitFile(const QString& tessellarSourceFile);

QString ProcessFilePath();  // ProgramFolder + "system\UM_Process.txt"
QString ExitFilePath();     // ProgramFolder + "system\UM_Exit.txt"
