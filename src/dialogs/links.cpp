#include "dialogs/links.h"

#include <QFileInfo>

#include "platform/core/paths.h"

namespace lumivane::dialogs {

namespace {

// A page of the maker's site, telling it which version sent the visitor.
QString SitePage(const char* page, const QString& versionText) {
  return QLatin1String(kMakerWebSite) + u'/' + QLatin1String(page) + QStringLiteral("?clickfrom=lumivane_") +
         versionText;
}

}  // namespace

QString WebPageLink(const QString& versionText) { return SitePage("lumivane.htm", versionText); }

QString LanguagePageLink(const QString& versionText) { return SitePage("language.htm", versionText); }

QString SupportMailLink(const QString& versionText) {
  return QStringLiteral("mailto:") + QLatin1String(kSupportAddress) +
         QStringLiteral("?subject=Feedback (Lumivane ") + versionText + u')';
}

QString HelpFilePath() {
  // The help file lives with the program's data, named after the program:
  // only the last extension goes, so "lumivane.scr" looks for "lumivane.chm".
  const QFileInfo program(platform::ProgramPath());
  QString base = program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
  if (base.isEmpty()) base = QStringLiteral("lumivane");
  return platform::ProgramFolder() + base + QStringLiteral(".chm");
}

}  // namespace lumivane::dialogs
