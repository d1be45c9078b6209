#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace lumivane::dialogs {

// The picture information form: captions and value fields for a picture's
// name, place, type, size, resolution, colours, file size and date. Nothing
// fills or shows it; it exists so that its texts reach the language template.
class TFormInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormInfo(QWidget* owner);

  QGroupBox* GroupBox1 = nullptr;
  // StaticText1..8 are the captions, StaticText9..16 the value fields beside them.
  QLabel* StaticText[16] = {};
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
  QPushButton* BtnHelp = nullptr;
};

}  // namespace lumivane::dialogs
