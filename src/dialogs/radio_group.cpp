/*
 * Keeps the item texts and one radio button per text, laid out in the group box's grid. SetItems
 * either renames the existing buttons or makes new ones through Rebuild, which then calls Relayout
 * to place them. The chosen item is never stored; it is read back from whichever button is
 * checked.
 */
#include "dialogs/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace lumivane::dialogs {

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  grid_ = new QGridLayout(this);
}

void TRadioGroup::SetItems(const QStringList& items) {
  // Same count: the buttons are renamed in place, so their checked state and connections stay.
  if (items.size() == items_.size()) {
    items_ = items;
    for (qsizetype i = 0; i < items.size(); ++i) buttons_.at(i)->setText(items.at(i));
    return;
  }
  // Read before Rebuild deletes the buttons. If item 2 was chosen and the list shrinks to two
  // items, SetItemIndex(2) is out of range and chooses none.
  const int chosen = ItemIndex();
  items_ = items;
  Rebuild();
  SetItemIndex(chosen);
}

int TRadioGroup::ItemIndex() const {
  for (qsizetype i = 0; i < buttons_.size(); ++i)
    if (buttons_.at(i)->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < buttons_.size()) {
    buttons_.at(index)->setChecked(true);
    return;
  }
  // Auto-exclusive buttons refuse to uncheck the chosen one by themselves.
  for (QRadioButton* b : buttons_) {
    if (!b->isChecked()) continue;
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

void TRadioGroup::SetColumns(int columns) {
  // A count below 1 becomes 1, which keeps the divisions in Relayout away from zero.
  columns_ = std::max(1, columns);
  Relayout();
}

QRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}

void TRadioGroup::Rebuild() {
  qDeleteAll(buttons_);
  buttons_.clear();
  for (qsizetype i = 0; i < items_.size(); ++i) {
    // The buttons carry no component name: the group publishes their texts.
    auto* b = new QRadioButton(items_.at(i), this);
    // i is captured by value, so each button sends its own index.
    connect(b, &QRadioButton::clicked, this, [this, i] { emit Clicked(static_cast<int>(i)); });
    buttons_.append(b);
  }
  Relayout();
}

void TRadioGroup::Relayout() {
  for (qsizetype i = 0; i < buttons_.size(); ++i) grid_->removeWidget(buttons_.at(i));
  for (qsizetype i = 0; i < buttons_.size(); ++i)
    grid_->addWidget(buttons_.at(i), static_cast<int>(i) / columns_, static_cast<int>(i) % columns_);
}

}  // namespace lumivane::dialogs
