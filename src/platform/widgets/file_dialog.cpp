/*
 * Extends Qt's file dialog so that chosen names are matched back to their exact names on disk, and
 * wraps it in TFileDialog, which takes its settings from public fields. ExactFileDialog::accept
 * maps each selected URL to the single on-disk name shown that way, refuses ambiguous names and
 * stores the result in chosen_. Whenever a chosen name differs from how Qt read it, accept redoes
 * Qt's folder, existence and overwrite checks itself. TFileDialog::Execute clears its outputs,
 * runs either Runner or that dialog, and fills Files and FileName only on success.
 */
#include "platform/widgets/file_dialog.h"

#include <QFile>
#include <QUrl>

#include "platform/core/decoded_path.h"
#include "platform/core/file_name.h"
#include "platform/widgets/plain_text.h"

namespace lumivane::platform {
namespace {

// A chosen URL's path by its bytes: a portal's URL keeps them, Qt's own
// dialog has already made them U+FFFD.
QString LocalPathOf(const QUrl& url) {
  // The fully encoded path is percent-decoded to raw bytes before it becomes a name, so bytes that
  // are not UTF-8 are kept.
  return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

// A name on disk as the dialog shows it.
QString AsShown(const QString& path) { return QFile::decodeName(EncodeFileName(path)); }

}  // namespace

void ExactFileDialog::accept() {
  QStringList exact;
  bool asShown = true;  // Qt reads every chosen name as it stands on disk
  for (const QUrl& url : selectedUrls()) {
    const QString shown = LocalPathOf(url);
    const QStringList found = MatchDecodedPath(shown);
    // Two names on disk that display alike cannot be told apart, so the dialog stays open rather
    // than guessing which one is meant.
    if (found.size() > 1) {
      PlainMessageBox(
          this, QMessageBox::Warning, windowTitle(),
          shown + QStringLiteral("\nMore than one name on disk is shown as this one, so it cannot be "
                                 "told which one is meant. Rename one of them, then choose again."),
          QMessageBox::Ok);
      return;
    }
    // A name that matches nothing on disk is left out of the result.
    if (found.isEmpty()) continue;
    exact << found.first();
    // A single name that differs from how it was shown, or that holds raw bytes, sends the whole
    // selection through the checks below.
    asShown = asShown && found.first() == shown && !HoldsRawBytes(shown);
  }
  chosen_ = exact;
  // When every name is as shown, Qt's own accept does its usual checks on them.
  if (asShown) {
    QFileDialog::accept();
    return;
  }
  // Qt would test the names as it read them: the names on disk are tested here.
  const bool mustExist = fileMode() == ExistingFile || fileMode() == ExistingFiles;
  for (const QString& path : exact) {
    // Qt cannot list such a folder, so the dialog stays open and explains how to reach a file
    // inside it.
    if (IsDirectory(path) && HoldsRawBytes(path)) {
      PlainMessageBox(
          this, QMessageBox::Information, windowTitle(),
          AsShown(path) +
              QStringLiteral("\nThis dialog cannot list a folder whose name is not UTF-8. Type the "
                             "file's name after the folder's, separated by \"/\"."),
          QMessageBox::Ok);
      return;
    }
    // The first chosen path that is a folder, or a missing file when files must exist, decides the
    // outcome on its own.
    if (IsDirectory(path) || (mustExist && !PathExists(path))) {
      QFileDialog::accept();  // opens the folder, or says that the file is not found
      return;
    }
  }
  // The overwrite question is asked here because QDialog::accept below skips QFileDialog's own
  // checks, and only the first name is tested.
  if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) && !exact.isEmpty() &&
      PathExists(exact.first()) &&
      PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                      AsShown(exact.first()) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // This closes the dialog without QFileDialog's checks on the names as Qt read them.
  QDialog::accept();
}

TFileDialog::TFileDialog(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

// Turns "Text|*.txt;*.log|All|*" into the Qt filters "Text (*.txt *.log)" and "All (*)"; a
// trailing part without a partner is ignored.
QStringList TFileDialog::NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return out;
}

bool TFileDialog::Execute(QWidget* parent) {
  // The outputs are cleared first, so a cancelled run never leaves names from an earlier one.
  Files.clear();
  FileName.clear();
  bool chosen = false;
  // When Runner is set it runs instead of the dialog, and it must leave the chosen names in Files,
  // since an empty Files counts as cancelled.
  if (Runner) {
    chosen = Runner(*this);
  } else {
    ExactFileDialog dialog(parent, Title);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind_ == Kind::Save ? QFileDialog::AnyFile
                       : MultiSelect       ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    // OverwritePrompt is inverted into Qt's DontConfirmOverwrite option, which accept also reads.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setDefaultSuffix(DefaultExt);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1, and a value out of range leaves Qt's default filter selected.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    chosen = dialog.exec() == QDialog::Accepted;
    if (chosen) Files = dialog.ChosenPaths();
  }
  // Accepting with no names matched on disk counts as cancelled, and Files is cleared again in
  // case a Runner left entries in it.
  if (!chosen || Files.isEmpty()) {
    Files.clear();
    return false;
  }
  FileName = Files.first();
  return true;
}

}  // namespace lumivane::platform
