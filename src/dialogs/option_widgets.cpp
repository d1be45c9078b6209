/*
 * Provides small controls for the options dialogs: a clickable colour swatch, a file-name edit
 * with its own browse dialog, a font dialog with a text-colour row, and a helper that runs a
 * colour dialog. Colours travel as ints in the settings' 0x00BBGGRR form and are converted with
 * ToQColor and FromQColor only at the Qt boundary. FontColorDialog combines the pieces: its swatch
 * and its colour button both run ChooseColor and write the result back into the swatch, which
 * holds the dialog's colour.
 */
#include "dialogs/option_widgets.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "platform/core/file_name.h"
#include "platform/core/vcl_color.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/filter_combo_box.h"

namespace lumivane::dialogs {

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAutoFillBackground(true);
  setMinimumSize(40, 20);
  setCursor(Qt::PointingHandCursor);
  // Sets the palette from the start, so the panel shows colour 0 until its owner sets another.
  SetColor(0);
}

void ColorPanel::SetColor(int color) {
  color_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, platform::ToQColor(color));
  setPalette(p);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // As with a button, only a left-button release inside the panel counts, so dragging off the
  // panel cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

FilenameEdit::FilenameEdit(QWidget* parent) : QWidget(parent) {
  edit_ = new QLineEdit(this);
  browse_ = new QToolButton(this);
  browse_->setText(QStringLiteral("..."));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(edit_, 1);
  row->addWidget(browse_);
  // textEdited fires only on user edits, unlike textChanged, so SetFileName never emits Change.
  connect(edit_, &QLineEdit::textEdited, this, &FilenameEdit::Change);
  connect(browse_, &QToolButton::clicked, this, &FilenameEdit::Browse);
}

QString FilenameEdit::FileName() const { return edit_->text(); }

void FilenameEdit::SetFileName(const QString& name) { edit_->setText(name); }

void FilenameEdit::Browse() {
  // Emitted before the filter is read and the dialog opens, so a listener can still adjust the
  // filter or the name.
  emit ButtonClick();
  platform::ExactFileDialog dialog(window());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  QStringList filters;
  // Turns each description and mask pair into a Qt filter; e.g. "Pictures" with "*.jpg;*.png"
  // becomes "Pictures (*.jpg *.png)".
  for (const platform::FilterEntry& e : platform::ParseFilter(filter_))
    filters << e.description + QStringLiteral(" (") + e.mask.split(';', Qt::SkipEmptyParts).join(' ') + u')';
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // Qt's dialog can open a folder only by a name that is UTF-8.
  const QFileInfo current(FileName());
  // The current name seeds the dialog only when it names an existing path; otherwise the dialog
  // opens in its default folder.
  if (platform::PathExists(FileName()) && !platform::HoldsRawBytes(FileName())) {
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
  }
  // Cancel or an empty selection leaves the text as it is and emits no Change.
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenPaths().isEmpty()) return;
  SetFileName(dialog.ChosenPaths().first());
  emit Change();
}

FontColorDialog::FontColorDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Font"));
  // The standard font chooser, held inside this dialog so a colour row can
  // sit beside it.
  fonts_ = new QFontDialog(this);
  // Qt::Widget turns the font dialog into a plain child that lays out inside this dialog;
  // NoButtons drops its own OK and Cancel in favour of the box below.
  fonts_->setWindowFlags(Qt::Widget);
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  swatch_ = new ColorPanel(this);
  colorButton_ = new QPushButton(QStringLiteral("Color ..."), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(swatch_);
  colorRow->addWidget(colorButton_);
  colorRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);

  auto pick = [this] {
    // A cancelled colour dialog leaves the swatch unchanged.
    if (const std::optional<int> c = ChooseColor(this, Color())) SetColor(*c);
  };
  connect(colorButton_, &QPushButton::clicked, this, pick);
  connect(swatch_, &ColorPanel::Clicked, this, pick);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QFont FontColorDialog::CurrentFont() const { return fonts_->currentFont(); }

void FontColorDialog::SetCurrentFont(const QFont& font) { fonts_->setCurrentFont(font); }

int FontColorDialog::Color() const { return swatch_->Color(); }

void FontColorDialog::SetColor(int color) { swatch_->SetColor(color); }

std::optional<int> ChooseColor(QWidget* parent, int color) {
  QColorDialog dialog(platform::ToQColor(color), parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // nullopt on cancel keeps a cancel distinct from choosing black, which is 0.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return platform::FromQColor(dialog.selectedColor());
}

}  // namespace lumivane::dialogs
