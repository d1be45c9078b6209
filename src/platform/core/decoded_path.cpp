/*
 * Recovers the paths on disk behind a path whose non-UTF-8 bytes Qt turned into U+FFFD.
 * MatchDecodedPath walks the path one part at a time and keeps a list of candidate prefixes. Only
 * a part that holds U+FFFD is looked up: NamesShownAs lists each name in the prefix folder that Qt
 * would show the same way, kept in DecodeFileName form.
 */
#include "platform/core/decoded_path.h"

#include <dirent.h>

#include <QFile>

#include "platform/core/file_name.h"
#include "platform/core/paths.h"

namespace lumivane::platform {
namespace {

// Beyond this many look-alike paths the choice is ambiguous anyway.
constexpr qsizetype kMaxCandidates = 64;

// The names in `folder` that Qt reads as `shown`.
QStringList NamesShownAs(const QString& folder, const QString& shown) {
  QStringList names;
  DIR* dir = ::opendir(EncodeFileName(folder).constData());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir))
    if (QFile::decodeName(e->d_name) == shown) names << DecodeFileName(e->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace

QStringList MatchDecodedPath(const QString& path) {
  if (path.isEmpty()) return {};
  if (!path.contains(QChar::ReplacementCharacter)) return {path};
  const QString full = path.startsWith(u'/') ? path : CurrentFolder() + u'/' + path;
  // Starts from one empty prefix, so the first part is looked up in "/".
  QStringList candidates{QString()};
  for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
    QStringList next;
    for (const QString& base : candidates) {
      const QStringList found = part.contains(QChar::ReplacementCharacter)
                                    ? NamesShownAs(base.isEmpty() ? QStringLiteral("/") : base, part)
                                    : QStringList();
      if (found.isEmpty()) next << base + u'/' + part;
      for (const QString& name : found) next << base + u'/' + name;
    }
    // Keeping one more than kMaxCandidates lets the result still hold more than one path, so an
    // overflow reads as ambiguous.
    candidates = next.mid(0, kMaxCandidates + 1);
  }
  if (candidates.size() > 1) {
    QStringList existing;
    for (const QString& c : candidates)
      if (PathExists(c)) existing << c;
    if (!existing.isEmpty()) candidates = existing;
  }
  return candidates;
}

}  // namespace lumivane::platform
