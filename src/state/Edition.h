// The edition code of this build. The edition's entry sets it before WinMain runs; the main
// window's creation stores it again before anything else reads it.
#pragma once

#include <QString>

#include <cstdint>

extern std::int8_t Edition;

enum EditionCode : std::int8_t {
    EditionMain = 1,        // the main product
    EditionMapBuilder = 2,  // the map-building edition: maps only, made from the set chosen first
    EditionTileMap = 3,     // the tile-map edition: the tile composer, run by a calling program
    EditionPro = 4,         // the professional edition
};
// The editions without games.
constexpr bool IsMapOnlyEdition(int edition) { return edition == EditionMapBuilder || edition == EditionTileMap; }

// What each edition shows of itself.
struct EditionTexts {
    QString ApplicationTitle;  // the application object's title
    QString StatusText;        // the status panel's caption
    QString AboutCaption;      // the Help menu's About item (empty: left as it is)
    QString CaptionTitle;      // the start of the main window's caption
    QString StartPicture;      // in the program folder (empty: none)
    QString PrefsFileName;     // the preferences file in the program folder
};

// The texts of an edition code; an unknown code answers those of the main product.
const EditionTexts& EditionInfo(int edition);
inline const EditionTexts& CurrentEdition() { return EditionInfo(Edition); }
