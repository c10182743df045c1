// Finding the files a document names: the map and the unit sets a game names. A document stores full paths, written on the machine where it was made; the
// files may since have moved, together or one by one.
#pragma once

#include <QString>

// The file a document names, or "" when it is nowhere: the stored path itself when it names an
// existing file; else a file of the stored name beside the document (in the folder of
// documentPath); else the first file of that name under the program folder, then under the data
// folder (symbol sets: as FindSymbolSetFile looks for them, setKind 1 or 2; anything else: 0).
// The name looked for beside the document and in the folders is the stored name reduced to a plain
// file name, so a stored path never leads outside those folders.
QString FindDocumentFile(const QString& stored, const QString& documentPath, int setKind = 0);
