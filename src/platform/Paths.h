// Paths as the program writes them, and as the file system here needs them.
//
// The program's paths are written Windows-style ("undo\\op_3.dat", "C:\\Games\\Maps\\Big Map.QM3")
// and names stored in files written on Windows may differ in case from the files on disk. Every
// open of a stored or fixed name goes through ToLocalPath. All helpers accept both separators.
#pragma once

#include <QString>

// The program folder of this run, ending in "/": the executable's folder when writable, else a
// per-user folder (core/Program_folders finds and fills it at start-up; the data folders below it
// are set there too). Empty until then.
extern QString ProgramFolder;

// Backslash to '/', a drive letter ("C:") dropped ("C:\\x" becomes "/x"; a relative path stays
// relative), then each component that does not exist with its exact name is looked up
// case-insensitively in its parent folder (first match in name order). Components that do not
// exist at all are kept as written; "." and ".." are left to the file system. Never changes the
// current directory.
QString ToLocalPath(const QString& path);

// ToLocalPath made absolute against the current folder and cleaned ("a/./b/../c" -> "<cwd>/a/c"):
// the form every path takes where a document is opened, so that the look-ups beside it and the
// recent list see one name per file. "" stays "".
QString AbsoluteLocalPath(const QString& path);

// True when ToLocalPath(path) names an existing file (not a folder).
bool LocalFileExists(const QString& path);

// "a\\b/c.txt" -> "c.txt"
QString ExtractFileName(const QString& path);
// A name stored in a file reduced to a plain file name: the part after the last separator, a drive
// letter ("C:") dropped, control characters removed; "" when nothing usable is left (also for "."
// and ".."). Such a name can only be looked for, never leads out of the folder it is joined to.
QString PlainFileName(const QString& stored);
// "a\\b/c.txt" -> "a\\b/" (keeps the trailing separator; "" when there is none)
QString ExtractFilePath(const QString& path);
// "a\\b.c/d.txt" -> ".txt" (with the dot; "" when the name has none)
QString ExtractFileExt(const QString& path);
// True when the file name ends in ext (with its dot), in any letter case: HasExtension(p, ".GME").
bool HasExtension(const QString& path, const char* ext);
// Replaces the extension of the file name ("x.qm3", ".bak" -> "x.bak"); adds it when there is none.
// ext should include its dot; an empty ext removes the extension.
QString ChangeFileExt(const QString& path, const QString& ext);
