#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QWidget>
#include <optional>

class QFontDialog;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumivane::dialogs {

// A colour swatch: a sunken panel filled with a stored colour (0x00BBGGRR,
// as the settings hold colours). A click on it is reported.
class ColorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ColorPanel(QWidget* parent = nullptr);

  int Color() const { return color_; }
  void SetColor(int color);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int color_ = 0;
};

// A file-name edit with a browse button that opens a file-open dialog.
// Change reports what the user typed and the file chosen by browsing, not
// what the program sets.
class FilenameEdit : public QWidget {
  Q_OBJECT
  // The browse dialog's filter, "description|masks|description|masks...".
  Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

 public:
  explicit FilenameEdit(QWidget* parent = nullptr);

  QString FileName() const;
  void SetFileName(const QString& name);
  QString Filter() const { return filter_; }
  void SetFilter(const QString& filter) { filter_ = filter; }

  QLineEdit* Edit() const { return edit_; }
  QToolButton* BrowseButton() const { return browse_; }
  // Runs the browse dialog: ButtonClick first, then the dialog; a chosen
  // file becomes the text and is reported by Change.
  void Browse();

 signals:
  void ButtonClick();
  void Change();

 private:
  QLineEdit* edit_ = nullptr;
  QToolButton* browse_ = nullptr;
  QString filter_;
};

// The font dialog of the caption: font name, size and style, and the colour
// of the text, which a plain font dialog does not offer.
class FontColorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FontColorDialog(QWidget* parent = nullptr);

  QFont CurrentFont() const;
  void SetCurrentFont(const QFont& font);
  // The text colour, 0x00BBGGRR.
  int Color() const;
  void SetColor(int color);

  QFontDialog* FontChooser() const { return fonts_; }
  QPushButton* ColorButton() const { return colorButton_; }

 private:
  QFontDialog* fonts_ = nullptr;
  ColorPanel* swatch_ = nullptr;
  QPushButton* colorButton_ = nullptr;
};

// Opens a colour dialog preset with `color` (0x00BBGGRR); the chosen colour,
// or nullopt when the user cancels.
std::optional<int> ChooseColor(QWidget* parent, int color);

}  // namespace lumivane::dialogs
