#include "platform/core/file_mask.h"

#include <QList>
#include <QStringView>

namespace lumivane::platform {
namespace {

QChar Fold(QChar c) { return c.toCaseFolded(); }

// Matches one set at mask[m] (which is "["); sets `end` to the index after
// its "]". Returns false for a malformed set.
bool MatchSet(QStringView mask, qsizetype m, QChar c, qsizetype& end, bool& hit) {
  qsizetype i = m + 1;
  bool negate = false;
  if (i < mask.size() && mask[i] == u'!') {
    negate = true;
    ++i;
  }
  bool in = false;
  const QChar fc = Fold(c);
  bool first = true;
  while (i < mask.size() && (mask[i] != u']' || first)) {
    first = false;
    QChar lo = Fold(mask[i]);
    if (i + 2 < mask.size() && mask[i + 1] == u'-' && mask[i + 2] != u']') {
      const QChar hi = Fold(mask[i + 2]);
      if (fc >= lo && fc <= hi) in = true;
      i += 3;
    } else {
      if (fc == lo) in = true;
      ++i;
    }
  }
  if (i >= mask.size()) return false;
  end = i + 1;
  hit = in != negate;
  return true;
}

// Iterative matcher with one back-tracking point per "*", linear in practice.
bool Match(QStringView name, QStringView mask) {
  qsizetype n = 0, m = 0;
  qsizetype starM = -1, starN = 0;
  while (n < name.size()) {
    if (m < mask.size()) {
      const QChar mc = mask[m];
      if (mc == u'*') {
        starM = m++;
        starN = n;
        continue;
      }
      if (mc == u'?') {
        ++m;
        ++n;
        continue;
      }
      if (mc == u'[') {
        qsizetype end = 0;
        bool hit = false;
        if (!MatchSet(mask, m, name[n], end, hit)) return false;
        if (hit) {
          m = end;
          ++n;
          continue;
        }
      } else if (Fold(mc) == Fold(name[n])) {
        ++m;
        ++n;
        continue;
      }
    }
    if (starM < 0) return false;
    m = starM + 1;
    n = ++starN;
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(const QString& name, const QString& mask) { return Match(name, mask); }

bool MatchesMaskList(const QString& name, const QString& masks) {
  // Folder scans test every file against the list: no allocation here, and
  // the everyday masks answer at once.
  const QStringView all(masks);
  qsizetype start = 0;
  for (;;) {
    const qsizetype semi = all.indexOf(u';', start);
    const QStringView mask = all.mid(start, semi < 0 ? -1 : semi - start);
    if (mask == u"*") return true;
    if (mask == u"*.*" ? name.contains(u'.') : Match(name, mask)) return true;
    if (semi < 0) return false;
    start = semi + 1;
  }
}

}  // namespace lumivane::platform
