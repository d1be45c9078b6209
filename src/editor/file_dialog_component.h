#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace lumivane::editor {

// An open or save dialog as a component of its window: its texts are
// properties the translation reaches by the component's name, and Execute
// runs a file dialog with them. Filter is "description|patterns|...", the
// patterns separated by ";".
class FileDialogComponent : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Filter MEMBER Filter)
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(QString DefaultExt MEMBER DefaultExt)

 public:
  enum class Kind { Open, Save };
  FileDialogComponent(Kind kind, QObject* parent);

  QString Filter;
  QString Title;
  QString DefaultExt;

  // Runs the dialog; false when it is cancelled. The chosen file is in FileName.
  bool Execute(QWidget* parent);
  QString FileName;

  // Stands in for the user in tests: sets FileName and answers for Execute.
  std::function<bool(FileDialogComponent&)> Runner;

 private:
  Kind kind_;
};

}  // namespace lumivane::editor
