#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace lumivane::platform {

// Qt's file dialog reads names with every byte that is not UTF-8 made
// U+FFFD: such a name would not reach its file, its own test that a chosen
// file exists fails on it, and a look-alike name that is UTF-8 would be
// taken in its place. This one matches each choice back to the name on disk
// (MatchDecodedPath), refuses one that two names on disk read as, and gives
// the names on disk in ChosenPaths.
class ExactFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // The choice, as names on disk; valid once the dialog is accepted.
  QStringList ChosenPaths() const { return chosen_; }
  void accept() override;

 private:
  QStringList chosen_;
};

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
