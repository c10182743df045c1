/*
 * Resolves a path stored in a document to an existing file: first the stored path, then the
 * document's folder, then the symbol-set search or the general folder search.
 */
#include "symbols/Document_files.h"

#include "core/File_stuff.h"
#include "core/Symbol_set_records.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"

QString FindDocumentFile(const QString& stored, const QString& documentPath, int setKind)
{
    if (stored.isEmpty()) return QString();
    if (LocalFileExists(stored)) return stored;
    const QString name = ExtractFileName(stored);
    // A stored path that yields no plain file name, or yields "." or "..", gives an empty result
    // and is never joined to a folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
    const QString folder = ExtractFilePath(documentPath);
    // This is tried only when a document path exists, since an empty path gives an empty folder.
    if (!documentPath.isEmpty() && LocalFileExists(folder + name)) return folder + name;
    if (IsSymbolSetKind(setKind)) return FindSymbolSetFile(name, false, false);
    return FindFileInFolders(name);
}
