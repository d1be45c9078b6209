#include "platform/widgets/file_dialog.h"

#include <QFileDialog>

namespace lumivane::platform {

TFileDialog::TFileDialog(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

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
  Files.clear();
  FileName.clear();
  bool chosen = false;
  if (Runner) {
    chosen = Runner(*this);
  } else {
    QFileDialog dialog(parent, Title);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind_ == Kind::Save ? QFileDialog::AnyFile
                       : MultiSelect       ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
    dialog.setDefaultSuffix(DefaultExt);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    chosen = dialog.exec() == QDialog::Accepted;
    if (chosen) Files = dialog.selectedFiles();
  }
  if (!chosen || Files.isEmpty()) {
    Files.clear();
    return false;
  }
  FileName = Files.first();
  return true;
}

}  // namespace lumivane::platform
