#pragma once

#include <QString>

namespace lumivane::platform {

// The program folder: where the language files, the default background
// picture and the help file live. In a build tree it is the folder of the
// executable; an installed program uses its data folder. Always ends in "/".
QString ProgramFolder();

// Points ProgramFolder() elsewhere (tests); an empty text restores the default.
void SetProgramFolder(const QString& folder);

// Where files the program writes (the template language file, normalised
// language files) go: the program folder when it is writable, otherwise
// $XDG_DATA_HOME/Lumivane/. Always ends in "/".
QString WritableDataFolder();

// The path of a data file by name: the program folder's copy when it exists,
// else the one in the writable data folder when that exists, else the
// program folder's path (which may not exist).
QString DataFilePath(const QString& name);

// The program's own path (the zeroth command-line item).
QString ProgramPath();

// The working folder, a name that is not UTF-8 kept (DecodeFileName).
QString CurrentFolder();

// `path` made absolute against the working folder, with "." and ".." taken
// out by the text alone: symbolic links stay as written, so the result
// names the folder the user typed. No trailing "/" except for the root. An
// empty text stays empty: it names no folder, not the working one.
QString AbsolutePath(const QString& path);

}  // namespace lumivane::platform
