#pragma once

#include <QString>
#include <QStringList>

namespace lumivane::platform {

// Qt hands back a name it read from the system (a file dialog's choice) with
// every byte that is not UTF-8 made U+FFFD, so the name no longer reaches its
// file and may reach another: "caf\xE9" and "caf\xEF\xBF\xBD" both read
// "caf" U+FFFD. MatchDecodedPath gives the paths on disk that read as `path`
// that way, as the program holds names (DecodeFileName). A part without
// U+FFFD is taken as it stands, and so is one that names nothing on disk (a
// new name to save under); where the parts leave several paths, those that
// exist win. One result is the file chosen; more than one cannot be told
// apart; an empty path gives none.
QStringList MatchDecodedPath(const QString& path);

}  // namespace lumivane::platform
