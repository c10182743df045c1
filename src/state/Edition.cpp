/*
 * Holds the running build's edition code, which starts at the main product, and maps any code to
 * that edition's fixed display texts.
 */
#include "state/Edition.h"

std::int8_t Edition = EditionMain;

const EditionTexts& EditionInfo(int edition)
{
    // Built once on the first call; entry i serves code i + 1, so EditionPro (4) reads index 3.
    static const EditionTexts editions[4] = {
        {QStringLiteral("QEL3"), QStringLiteral("QEL3"), QStringLiteral("About QEL3"),
         QStringLiteral("QEL 3"), QStringLiteral("system\\mainscrn-1.bmp"), QStringLiteral("qel3prefs.dat")},
        {QStringLiteral("Jex Plotsmith"), QStringLiteral("Jex Plotsmith"), QStringLiteral("About Jex Plotsmith"),
         QStringLiteral("Jex Plotsmith"), QStringLiteral("system\\mainscrn-2.bmp"), QStringLiteral("psprefs.dat")},
        {QStringLiteral("Tilewright"), QString(), QString(),
         QStringLiteral("Tessellar Map Editor:"), QString(), QStringLiteral("uvoprefs.dat")},
        {QStringLiteral("QEL3 Pro"), QStringLiteral("QEL3 Pro"), QStringLiteral("About QEL3 Pro"),
         QStringLiteral("QEL 3 Pro"), QStringLiteral("system\\mainscrn-1.bmp"), QStringLiteral("qel3prefs.dat")},
    };
    // Codes below 1 or above 4 fall back to the main product's texts, which keeps the index in
    // range.
    if (edition < EditionMain || edition > EditionPro) return editions[0];
    return editions[edition - EditionMain];
}
