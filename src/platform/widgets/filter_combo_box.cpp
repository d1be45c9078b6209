/*
 * Splits "description|mask" filter text into entries and keeps the combo box's items in step with
 * their descriptions. Whenever the selection changes, whether by the user through
 * currentIndexChanged or through SetFilter, the selected entry's mask is pushed to the tied file
 * list and sent out by MaskChanged.
 */
#include "platform/widgets/filter_combo_box.h"

#include <QSignalBlocker>

#include "platform/widgets/file_list_box.h"

namespace lumivane::platform {

QList<FilterEntry> ParseFilter(const QString& filter) {
  QList<FilterEntry> out;
  if (filter.isEmpty()) return out;
  const QStringList parts = filter.split(u'|');
  // Parts are taken two at a time; for example, "Pictures|*.jpg|All" gives ("Pictures", "*.jpg")
  // and ("All", "").
  for (qsizetype i = 0; i < parts.size(); i += 2)
    out.append(FilterEntry{parts[i], i + 1 < parts.size() ? parts[i + 1] : QString()});
  return out;
}

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    const QString mask = Mask();
    if (fileList_) fileList_->SetMask(mask);
    emit MaskChanged(mask);
  });
}

void FilterComboBox::SetFilter(const QString& filter) {
  const int keep = currentIndex();
  {
    // Signals stay blocked while the items are rebuilt, so clear and addItem send no masks from
    // the half-built list; the mask is pushed once, after the block ends.
    const QSignalBlocker block(this);
    filter_ = filter;
    entries_ = ParseFilter(filter);
    clear();
    for (const FilterEntry& e : entries_) addItem(e.description);
    // For example, with index 2 selected, a new filter with three or more entries keeps index 2,
    // while one with two entries selects none (-1).
    setCurrentIndex(keep < count() ? keep : -1);
  }
  const QString mask = Mask();
  if (fileList_) fileList_->SetMask(mask);
  emit MaskChanged(mask);
}

QString FilterComboBox::Mask() const {
  const int i = currentIndex();
  return i >= 0 && i < entries_.size() ? entries_[i].mask : QStringLiteral("*.*");
}

void FilterComboBox::SetItemIndex(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

void FilterComboBox::SetFileList(FileListBox* list) {
  fileList_ = list;
  if (fileList_) fileList_->SetMask(Mask());
}

}  // namespace lumivane::platform
