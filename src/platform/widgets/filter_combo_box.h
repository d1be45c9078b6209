#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QString>

namespace lumivane::platform {

class FileListBox;

// One entry of a file-type filter: what the list shows and its masks.
struct FilterEntry {
  QString description;
  QString mask;  // masks separated by ";"
};

// Splits a filter text "description|mask|description|mask..." into its
// entries. A description without a mask gets the empty mask.
QList<FilterEntry> ParseFilter(const QString& filter);

// The file-type filter list: shows the descriptions of its Filter and
// gives the masks of the selected one. A file list tied to it takes the
// mask of every entry chosen.
class FilterComboBox : public QComboBox {
  Q_OBJECT
  // The whole filter text; a translation may replace it.
  Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

 public:
  explicit FilterComboBox(QWidget* parent = nullptr);

  QString Filter() const { return filter_; }
  // Replaces the entries; the selected index stays when it still exists.
  void SetFilter(const QString& filter);

  // The masks of the selected entry; "*.*" when none is selected.
  QString Mask() const;
  int ItemIndex() const { return currentIndex(); }
  // Selects an entry; -1 (or any index outside the list) selects none.
  void SetItemIndex(int index);

  void SetFileList(FileListBox* list);

 signals:
  // The selection changed, by the user or by the program.
  void MaskChanged(const QString& mask);

 private:
  QString filter_;
  QList<FilterEntry> entries_;
  QPointer<FileListBox> fileList_;
};

}  // namespace lumivane::platform
