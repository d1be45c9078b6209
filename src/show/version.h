#pragma once

#include <QString>

namespace lumivane::show {

// The program's version text, from the build.
inline QString ReadFileVersion() { return QStringLiteral(LUMIVANE_VERSION); }

}  // namespace lumivane::show
