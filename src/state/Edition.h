// The edition code of this build: 1 main product, 2 map-building edition, 3 tile-map edition,
// 4 professional edition. The edition's entry sets it before WinMain runs; the main window's
// creation stores it again before anything else reads it.
#pragma once

#include <QString>

#include <cstdint>

extern std::int8_t Edition;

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
