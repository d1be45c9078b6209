/*
 * Runs an open or save file dialog built from the Title, DefaultExt and Filter properties, or
 * hands the choice to Runner when one is set. Either way, Execute's answer and FileName agree.
 */
#include "editor/file_dialog_component.h"

#include <QFileDialog>

#include "platform/widgets/filter_combo_box.h"

namespace lumivane::editor {

FileDialogComponent::FileDialogComponent(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

bool FileDialogComponent::Execute(QWidget* parent) {
  // Clearing first means a Runner that sets nothing, or a cancelled dialog, leaves no name from an
  // earlier run.
  FileName.clear();
  bool chosen = false;
  // A set Runner replaces the dialog entirely; its answer counts as the user's choice.
  if (Runner) {
    chosen = Runner(*this);
  } else {
    QFileDialog dialog(parent, Title);
    const bool save = kind_ == Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Replacing a file is not asked about.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(DefaultExt);
    QStringList filters;
    // Each "description|patterns" pair becomes a Qt name filter: "Lumivane Project" with "*.lmvp"
    // gives "Lumivane Project (*.lmvp)", and "*.a;*.b" becomes "*.a *.b".
    for (const platform::FilterEntry& e : platform::ParseFilter(Filter))
      filters << e.description + QStringLiteral(" (") + e.mask.split(u';', Qt::SkipEmptyParts).join(u' ') +
                     u')';
    dialog.setNameFilters(filters);
    chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen) FileName = dialog.selectedFiles().first();
  }
  // A cancel also drops any name a Runner set, and a true answer with no name counts as a cancel.
  if (!chosen) FileName.clear();
  return chosen && !FileName.isEmpty();
}

}  // namespace lumivane::editor
