#pragma once

#include <QString>

namespace lumivane::platform {

// The wildcard test of file masks: "*" matches any run of characters, "?"
// exactly one, "[abc]" and "[a-z]" one of a set, "[!a-z]" one outside it;
// letters compare without regard to case. The whole name must match.
// A malformed set (no closing "]") matches nothing.
bool MatchesMask(const QString& name, const QString& mask);

// Whether the name matches one of the masks of a list separated by ";",
// tried in order. Blanks around a mask are part of it.
bool MatchesMaskList(const QString& name, const QString& masks);

}  // namespace lumivane::platform
