#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace lumivane::platform {

// An open or save dialog as a component of its window: its texts are
// properties the translation can reach by the component's name, and
// Execute runs a file dialog with them.
//
// Filter is written as "description|patterns|description|patterns", the
// patterns separated by ";"; FilterIndex counts from 1.
class TFileDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Filter MEMBER Filter)
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(QString DefaultExt MEMBER DefaultExt)

 public:
  enum class Kind { Open, Save };
  TFileDialog(Kind kind, QObject* parent);

  QString Filter;
  QString Title;
  QString DefaultExt;
  int FilterIndex = 1;
  bool MultiSelect = false;
  bool OverwritePrompt = false;

  // Runs the dialog; false when it is cancelled. The choice is in FileName
  // (the first file) and Files.
  bool Execute(QWidget* parent);
  QString FileName;
  QStringList Files;

  // Stands in for the user in tests: fills Files and answers for Execute.
  std::function<bool(TFileDialog&)> Runner;

  // The Qt name filters for Filter ("description (*.a *.b)").
  static QStringList NameFilters(const QString& filter);

 private:
  Kind kind_;
};

}  // namespace lumivane::platform
