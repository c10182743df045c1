// Helpers shared by every test program.
//
// The test main runs headless, puts the dialog seam in scripted mode, gives each test a fresh
// temporary program folder (ProgramFolder, ending in "/") and fails a test that leaves a dialog
// unanswered.
#pragma once

#include "platform/Graphics.h"

#include <QImage>
#include <QString>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace QelTest {

QString ProgramDir();                    // this test's program folder, ending in "/"
QString FixturePath(const QString& name); // tests/fixtures/<name>
QString BinDir();                        // the build's program folder (bin/), ending in "/"
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

// Clears the program-wide state of every owner (the test main does it before each test; fixtures
// call it again between steps). ProgramFolder is kept.
void ResetProgramState();

// The map's size: columns, rows and the location count they make (nothing else of the map).
void SetMapSize(int cols, int rows);

// An open 10 x 10 map and an active game at turn 1 with one player and `units` units standing at
// the locations 1, 2, ... in the drawing order.
void MakeSmallGame(int units);

// A test that shows a dialog on purpose and answers none calls this to accept it.
void AllowUnansweredDialogs();

// The bitmaps as a per-zoom list that takes them over (null: none at that level).
inline std::vector<std::unique_ptr<TBitmap>> OwnedBitmaps(std::initializer_list<TBitmap*> bitmaps)
{
    std::vector<std::unique_ptr<TBitmap>> owned;
    for (TBitmap* b : bitmaps) owned.emplace_back(b);
    return owned;
}

}  // namespace QelTest

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QImage& img, std::ostream* os);
