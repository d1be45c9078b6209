#pragma once

#include <QString>

namespace lumivane::dialogs {

// The maker's web site (no trailing "/") and support address: the web page,
// the mail link and the about box use them.
inline constexpr char kMakerWebSite[] = "https://korvath.example";
inline constexpr char kSupportAddress[] = "support@korvath.example";

// The maker's page for this program, telling the site which version sent the visitor.
QString WebPageLink(const QString& versionText);
// The maker's page about language files, telling the site which version sent the visitor.
QString LanguagePageLink(const QString& versionText);
// A new mail to the support address with the subject "Feedback (Lumivane <version>)".
QString SupportMailLink(const QString& versionText);
// The help file: in the program folder, the program's name with its
// extension replaced by ".chm".
QString HelpFilePath();

}  // namespace lumivane::dialogs
