#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QGridLayout;
class QRadioButton;

namespace lumivane::dialogs {

// A group box of radio buttons made from a list of texts, one of which is
// chosen (or none). Items and ItemIndex are published, so a language file
// can give the buttons their texts.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

 public:
  explicit TRadioGroup(const QString& caption = QString(), QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  // Replaces the buttons' texts. With as many items as before the choice
  // stays; otherwise the buttons are made anew and the choice stays when
  // its index still exists.
  void SetItems(const QStringList& items);

  // The chosen item; -1 when none is.
  int ItemIndex() const;
  // Chooses an item; an index outside the list chooses none.
  void SetItemIndex(int index);

  // The buttons are laid out in this many columns, filled row by row.
  int Columns() const { return columns_; }
  void SetColumns(int columns);

  // The button of an item (tests click them).
  QRadioButton* Button(int index) const;

 signals:
  // The user chose another item.
  void Clicked(int index);

 private:
  void Rebuild();
  void Relayout();

  QStringList items_;
  QList<QRadioButton*> buttons_;
  QGridLayout* grid_ = nullptr;
  int columns_ = 1;
};

}  // namespace lumivane::dialogs
