// The preferences file: the scheme byte, the table colour and image, the selected-location colour,
// the saved window geometries and the message switches, held in Prefs while the program runs.
//
// The file lies in the program folder, named by edition ("qel3prefs.dat", "psprefs.dat",
// "uvoprefs.dat"). Its layout (big-endian ints, single bytes, one 0-ended 8-bit string):
//   int 101 | byte scheme | 6 reserved bytes | byte reserved | int table colour |
//   int selected-location colour | int reserved | int N | N window records | int M | M ints |
//   string table image (file name only)
// A window record is: int state, left, top, width, height, further value, then twice an int count
// followed by that many ints. Bytes after the string (written by a later version) are kept and
// written back.
#pragma once

#include "platform/Graphics.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

// One saved window.
struct form_size_struct {
    std::int32_t State = 0;     // 0 normal, 1 maximized, 63000 or more: centred on the screen
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Further = 0;   // stored and read back, not used
    std::vector<std::int32_t> ListA;  // stored and read back, not used
    std::vector<std::int32_t> ListB;
};

struct game_prefs_struct {
    std::uint8_t PrefUIScheme = 1;  // 1 light, 0 dark
    std::array<std::uint8_t, 6> PrefReservedBytes{0, 1, 3, 100, 3, 1};
    std::vector<form_size_struct> PrefFormPositions;  // slot 0 main window, 1 and 2 tile composer
    std::unique_ptr<TBitmap> TableImageBitmap;
    QString PrefTableImageName;
    std::int32_t PrefTableColor = 0;
    std::int32_t PrefSelectedLocationColor = 255;
    std::int32_t PrefReservedInt = 0;
    std::int32_t PrefReservedByte = 0;  // stored as one byte, read back sign-extended
    std::vector<std::int32_t> PrefMessageFlags{1};  // 1 = show; [0] "Remove Symbol Warning"
    QByteArray PrefUnknownTail;  // bytes after the table image name, written back unchanged
};

extern game_prefs_struct Prefs;

// The edition's preferences file: ProgramFolder + its name.
QString PreferencesFilePath();

// The file's bytes for a record, and the record from bytes. DecodePreferences answers false for a
// file that ends early or holds impossible counts (out is then unchanged).
QByteArray EncodePreferences(const game_prefs_struct& prefs);
bool DecodePreferences(const QByteArray& bytes, game_prefs_struct& out);

// The defaults used without a file (the saved window geometries are left as they are).
void SetDefaultPreferences();

// Reads the edition's file into Prefs, or sets the defaults when there is none. A damaged file is
// reported once ("Warning") and the defaults are used; the file itself is left alone. Loads the
// table image from "sys images\" when it is there. Answers 1 read, 0 no file, -1 damaged.
int LoadPreferences();

// Writes the edition's file through the safe writer; false (after the message "Could not save
// Preferences file.") when it could not be written; an existing file then stays as it was.
bool SavePreferences();

// The scheme byte of the edition's file (sign-extended); 1 when the file is missing or too short.
int ReadUIStylePreference();

// A saved geometry made to fit the screen (the clamps of SaveRestoreFormPosition).
struct FormGeometry {
    int State = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
FormGeometry ClampFormGeometry(FormGeometry g, int screenWidth, int screenHeight);

// save != 0: stores the form's state and geometry into PrefFormPositions[slot] (the list grows);
// save == 0: restores them, clamped to the screen (the form's own geometry when the slot is not
// saved), centred for a state of 63000 or more, maximized for state 1.
void SaveRestoreFormPosition(QWidget* form, int save, int slot);

// Frees the table image; Prefs back to its defaults with no saved windows.
void ResetPreferencesGlobals();
