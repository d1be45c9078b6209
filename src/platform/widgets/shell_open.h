#pragma once

#include <QUrl>
#include <functional>

namespace lumivane::platform {

// Hands a web page, a mail link or a local file to the desktop's handler,
// like the shell's "open" verb. Whether anything could open it is not
// reported: the callers ignore it.
void ShellOpen(const QUrl& url);

// Tests catch what would be opened; an empty function restores the desktop.
void SetShellOpenHandler(std::function<void(const QUrl&)> handler);

}  // namespace lumivane::platform
